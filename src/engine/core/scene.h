#pragma once
// A loaded scene: an ordered list of root objects. The world owns scenes; scenes own nothing but the
// order of their roots (objects live in the world until destroyed).

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

class Scene {
public:
    Scene(World& world, std::string name, bool persistent);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// The content path the scene was loaded from ("" for scenes made in code).
    const std::string& asset() const { return asset_; }
    void SetAsset(std::string asset) { asset_ = std::move(asset); }
    bool persistent() const { return persistent_; }
    bool unloading() const { return unloading_; }
    World& world() const { return world_; }

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<Transform*>& RootTransforms() const { return rootTransforms_; }

private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void MoveRoot(GameObject* go, int index);

    World& world_;
    std::string name_;
    std::string asset_;
    bool persistent_;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
    std::vector<Transform*> rootTransforms_;
};

}  // namespace engine
