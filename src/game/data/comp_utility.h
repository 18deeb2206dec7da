#pragma once
// Get-or-add of a component on named scene objects (active ones, first match across loaded scenes).

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace ZorSpace {

struct CompUtility {
    /// The component of kind T on the object named `name`, added when missing; null when no such object.
    template <typename T>
    static T* AddComponentToSelf(std::string_view name) {
        engine::World* world = engine::World::Current();
        engine::GameObject* go = world ? world->Find(name) : nullptr;
        return go ? GetOrAdd<T>(*go) : nullptr;
    }

    /// The same on every direct child of the object named `name`, in child order; empty when no such object.
    template <typename T>
    static std::vector<T*> AddComponentToSelfChilds(std::string_view name) {
        std::vector<T*> out;
        engine::World* world = engine::World::Current();
        engine::GameObject* go = world ? world->Find(name) : nullptr;
        if (!go)
            return out;
        std::vector<engine::Transform*> children = go->transform().children();
        for (engine::Transform* child : children)
            out.push_back(GetOrAdd<T>(child->gameObject()));
        return out;
    }

private:
    template <typename T>
    static T* GetOrAdd(engine::GameObject& go) {
        T* c = go.GetComponent<T>();
        return c ? c : go.AddComponent<T>();
    }
};

}  // namespace ZorSpace
