#pragma once
// Recycles small framework objects (event arguments, pool wrappers) so that steady play does not
// allocate. A released object is cleared and kept, by its exact type, for the next Acquire; a type
// never keeps more free objects than Acquire has made of it.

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
        TypeState& state = Type(typeid(T));
        if (!state.free.empty()) {
            std::unique_ptr<Reference> r = std::move(state.free.back());
            state.free.pop_back();
            return std::unique_ptr<T>(static_cast<T*>(r.release()));
        }
        ++state.created;
        return std::make_unique<T>();
    }

    /// Clears the object and keeps it for reuse. It is deleted instead when its type already keeps
    /// as many free objects as Acquire has made of it, or the per-type limit: objects made outside
    /// the pool (std::make_unique) and released into it would otherwise pile up, one per release.
    static void Release(std::unique_ptr<Reference> reference);

    /// Free objects kept of the type.
    template <typename T>
    static size_t FreeCount() {
        return Type(typeid(T)).free.size();
    }
    /// Objects Acquire had to make new for the type.
    template <typename T>
    static size_t CreatedCount() {
        return Type(typeid(T)).created;
    }

    /// How many free objects of one type are kept at most.
    static void SetMaxFreePerType(size_t count);
    /// Deletes every free object.
    static void ClearAll();

private:
    struct TypeState {
        std::vector<std::unique_ptr<Reference>> free;
        size_t created = 0;  // by Acquire; the free list never holds more
    };
    static std::unordered_map<std::type_index, TypeState>& Types();
    static TypeState& Type(std::type_index type) { return Types()[type]; }
};

}  // namespace framework
