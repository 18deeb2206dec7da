/*
 * Keeps the list of a group's shown entities and the index each logic holds into it, which lets
 * RemoveEntity work without a search.
 */
#include "framework/entity_group.h"

#include "engine/core/game_object.h"
#include "framework/entity_logic.h"

namespace framework {

// The name is copied into name_, not moved, because the pool's name is built from it afterwards.
EntityGroup::EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                         float instanceExpireTime, int priority, engine::GameObject* root)
    : name_(name),
      priority_(priority),
      root_(root),
      pool_("Entity Instance Pool (" + name + ")", instanceCapacity, instanceExpireTime) {
    pool_.SetAutoReleaseInterval(instanceAutoReleaseInterval);
}

// Returns the first match in list order, which swap-removal can change, so with several entities
// of one asset the choice is not fixed.
EntityLogic* EntityGroup::GetEntity(std::string_view assetName) const {
    for (EntityLogic* e : entities_) {
        if (e->EntityAssetName() == assetName)
            return e;
    }
    return nullptr;
}

void EntityGroup::SetEntities(std::vector<EntityLogic*> entities) {
    entities_ = std::move(entities);
    // RemoveEntity trusts groupIndex_, so each index must be renumbered to match the new list.
    for (size_t k = 0; k < entities_.size(); ++k)
        entities_[k]->groupIndex_ = k;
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
