#pragma once
// Recycles small framework objects (event arguments, pool wrappers) so that steady play does not
// allocate. A released object is cleared and kept, by its exact type, for the next Acquire.

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace framework {

/// An object the reference pool can recycle. Clear() puts it back into its fresh state.
class Reference {
public:
    virtual ~Reference() = default;
    virtual void Clear() = 0;
};

class ReferencePool {
public:
    /// A recycled T if one is free, otherwise a new one (T must be default-constructible).
    template <typename T>
    static std::unique_ptr<T> Acquire() {
        auto& list = FreeList(typeid(T));
        if (!list.empty()) {
            std::unique_ptr<Reference> r = std::move(list.back());
            list.pop_back();
            return std::unique_ptr<T>(static_cast<T*>(r.release()));
        }
        ++Stats(typeid(T)).created;
        return std::make_unique<T>();
    }

    /// Clears the object and keeps it for reuse; beyond the per-type limit it is deleted.
    static void Release(std::unique_ptr<Reference> reference);

    /// Free objects kept of the type.
    template <typename T>
    static size_t FreeCount() {
        return FreeList(typeid(T)).size();
    }
    /// Objects Acquire had to make new for the type.
    template <typename T>
    static size_t CreatedCount() {
        return Stats(typeid(T)).created;
    }

    /// How many free objects of one type are kept at most (objects made outside the pool and
    /// released into it would otherwise pile up).
    static void SetMaxFreePerType(size_t count);
    /// Deletes every free object.
    static void ClearAll();

private:
    struct TypeStats {
        size_t created = 0;
    };
    static std::vector<std::unique_ptr<Reference>>& FreeList(std::type_index type);
    static TypeStats& Stats(std::type_index type);
};

}  // namespace framework
