#pragma once
// An entity group: a named set of shown entities with the pool of their instances, and the root
// object in the persistent scene that holds the group's instances.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "framework/entity_logic.h"
#include "framework/instance_object.h"
#include "framework/object_pool.h"

namespace framework {

class EntityManager;

/// One pooled entity instance: a prefab instance and the logic component on it.
using EntityInstanceObject = InstanceObject<EntityLogic>;

class EntityGroup {
public:
    EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                float instanceExpireTime, int priority, engine::GameObject* root);

    const std::string& Name() const { return name_; }
    int Priority() const { return priority_; }
    /// The object the group's instances sit under (in the persistent scene).
    engine::GameObject* Root() const { return root_.Get(); }
    ObjectPool<EntityInstanceObject>& Pool() { return pool_; }
    const ObjectPool<EntityInstanceObject>& Pool() const { return pool_; }

    /// Shown entities of the group.
    int EntityCount() const { return static_cast<int>(entities_.size()); }
    bool HasEntity(std::string_view assetName) const { return GetEntity(assetName) != nullptr; }
    EntityLogic* GetEntity(std::string_view assetName) const;
    std::vector<EntityLogic*> GetEntities(std::string_view assetName) const;
    const std::vector<EntityLogic*>& GetAllEntities() const { return entities_; }

private:
    friend class EntityManager;
    void AddEntity(EntityLogic& logic) {
        logic.groupIndex_ = entities_.size();
        entities_.push_back(&logic);
    }
    void RemoveEntity(EntityLogic& logic) {
        // Swap-remove: the list keeps no order.
        size_t at = logic.groupIndex_;
        if (at >= entities_.size() || entities_[at] != &logic)
            return;
        entities_[at] = entities_.back();
        entities_[at]->groupIndex_ = at;
        entities_.pop_back();
    }
    /// Replaces the list (when an entity's object was destroyed and its logic can not be found).
    void SetEntities(std::vector<EntityLogic*> entities);

    std::string name_;
    int priority_;
    engine::Ref<engine::GameObject> root_;
    ObjectPool<EntityInstanceObject> pool_;
    std::vector<EntityLogic*> entities_;
};

}  // namespace framework
