#pragma once
// The cast behind GetComponent and its kin. A failed dynamic_cast compares type names all the way up
// the class tree, and most casts of a lookup fail; so the outcome for each pair of (component type,
// wanted type) is learnt once with dynamic_cast and kept, and later casts only read it.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// Dense numbers for the concrete component types, from 1 in the order they are first attached.
class ComponentTypes {
public:
    static std::uint32_t IndexOf(const Component& c);
};

template <typename T>
class ComponentCast {
public:
    static T* From(Component* c) {
        const std::uint32_t index = c->typeIndex_;
        switch (index < kinds_.size() ? kinds_[index] : Kind::Unknown) {
            case Kind::None:
                return nullptr;
            case Kind::Static:
                if constexpr (kStaticCastable)
                    return static_cast<T*>(c);
                else
                    return dynamic_cast<T*>(c);
            case Kind::Dynamic:
                return dynamic_cast<T*>(c);
            case Kind::Unknown:
                break;
        }
        return Learn(c, index);
    }

private:
    // Static: a plain downcast gives the same pointer. Dynamic: a cross-cast to a type outside the
    // component tree (an interface), which needs dynamic_cast each time.
    enum class Kind : std::uint8_t { Unknown, None, Static, Dynamic };
    static constexpr bool kStaticCastable = requires(Component * c) { static_cast<T*>(c); };

    static T* Learn(Component* c, std::uint32_t index) {
        T* found = dynamic_cast<T*>(c);
        Kind kind = Kind::None;
        if (found) {
            kind = Kind::Dynamic;
            if constexpr (kStaticCastable) {
                if (static_cast<T*>(c) == found)
                    kind = Kind::Static;
            }
        }
        if (index == 0)  // not attached yet, so its type has no number
            return found;
        if (index >= kinds_.size())
            kinds_.resize(index + 1, Kind::Unknown);
        kinds_[index] = kind;
        return found;
    }

    static inline std::vector<Kind> kinds_;  // by ComponentTypes index
};

}  // namespace engine
