#pragma once
// Base of everything a Ref<T> can point at (game objects and components), and the handle table that
// lets a Ref tell a live object from one that has been destroyed.

#include <cstdint>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t HandleIndex() const { return handleIndex_; }
    std::uint32_t HandleGeneration() const { return handleGeneration_; }

protected:
    /// Makes every Ref to this object read empty from now on (done before teardown begins).
    void InvalidateHandle();

private:
    std::uint32_t handleIndex_;
    std::uint32_t handleGeneration_;
};

/// Slots of live objects. A slot's generation changes when its object dies, so old handles fail.
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

class HandleTable {
public:
    static Object* Lookup(std::uint32_t index, std::uint32_t generation) {
        if (index == 0 || index >= slots_.size())
            return nullptr;
        const HandleSlot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    friend class Object;
    static std::uint32_t Acquire(Object* object, std::uint32_t& generation);
    static void Release(std::uint32_t index);

    static inline std::vector<HandleSlot> slots_ = std::vector<HandleSlot>(1);  // slot 0 is the null handle
    static inline std::vector<std::uint32_t> free_;
};

}  // namespace engine
