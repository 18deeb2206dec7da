#pragma once
// Ref<T>: a handle to a game object or component that reads empty once the object is destroyed.
// Keep Refs, never raw pointers, to other objects across frames.

#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            index_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    /// The object, or nullptr once it has been destroyed.
    T* Get() const {
        Object* o = HandleTable::Lookup(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { index_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
