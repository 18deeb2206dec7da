#pragma once
// Finding a form's nodes by name: a direct child of that name first, otherwise the first match in
// each child's subtree in child order.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace ZorSpace {

struct UINodes {
    static engine::GameObject* Find(const engine::Transform& under, std::string_view name) {
        engine::Transform* t = under.FindDeep(name);
        return t ? &t->gameObject() : nullptr;
    }
    static engine::GameObject* Find(const engine::Component& under, std::string_view name) {
        return Find(under.transform(), name);
    }
    /// The component of kind T on the named node, or null.
    template <typename T>
    static T* Get(const engine::Component& under, std::string_view name) {
        engine::GameObject* go = Find(under, name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

}  // namespace ZorSpace
