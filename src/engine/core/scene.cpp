/*
 * Keeps a scene's root objects in order, with a second list of their transforms that must match it
 * index by index, so each change touches both.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(World& world, std::string name, bool persistent)
    : world_(world), name_(std::move(name)), persistent_(persistent) {}

void Scene::AddRoot(GameObject* go) {
    roots_.push_back(go);
    rootTransforms_.push_back(&go->transform());
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots_.begin(), roots_.end(), go);
    if (it == roots_.end())
        return;
    rootTransforms_.erase(rootTransforms_.begin() + (it - roots_.begin()));
    roots_.erase(it);
}

void Scene::MoveRoot(GameObject* go, int index) {
    RemoveRoot(go);
    // Clamped after the removal: with three roots, index 5 becomes 2, the end of the shortened
    // list.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
    rootTransforms_.insert(rootTransforms_.begin() + index, &go->transform());
}

}  // namespace engine
