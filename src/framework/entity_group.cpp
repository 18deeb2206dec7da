#include "framework/entity_group.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/entity_logic.h"

namespace framework {

void EntityInstanceObject::Set(std::string assetName, engine::GameObject* instance, EntityLogic* logic) {
    Initialize(std::move(assetName), instance);
    instance_ = instance;
    logic_ = logic;
}

void EntityInstanceObject::Release(bool) {
    if (engine::GameObject* go = instance_.Get())
        go->world().Destroy(go);
}

void EntityInstanceObject::Clear() {
    PoolObject::Clear();
    instance_.Reset();
    logic_.Reset();
}

EntityGroup::EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                         float instanceExpireTime, int priority, engine::GameObject* root)
    : name_(name),
      priority_(priority),
      root_(root),
      pool_("Entity Instance Pool (" + name + ")", instanceCapacity, instanceExpireTime) {
    pool_.SetAutoReleaseInterval(instanceAutoReleaseInterval);
}

EntityLogic* EntityGroup::GetEntity(std::string_view assetName) const {
    for (EntityLogic* e : entities_) {
        if (e->EntityAssetName() == assetName)
            return e;
    }
    return nullptr;
}

std::vector<EntityLogic*> EntityGroup::GetEntities(std::string_view assetName) const {
    std::vector<EntityLogic*> out;
    for (EntityLogic* e : entities_) {
        if (e->EntityAssetName() == assetName)
            out.push_back(e);
    }
    return out;
}

}  // namespace framework
