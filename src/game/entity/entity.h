#pragma once
// The game's entity base: keeps the record an entity was shown with, names and places the entity's
// object from it, and finds the model's animator once.

#include "engine/anim/animator.h"
#include "framework/entity_logic.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class Entity : public framework::EntityLogic {
public:
    int Id() const { return framework::EntityLogic::Id(); }
    engine::Animator* CachedAnimator() const { return m_CachedAnimator.Get(); }
    EntityData* Data() const { return m_EntityData.get(); }

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnShow(const framework::UserDataPtr& userData) override;

    std::shared_ptr<EntityData> m_EntityData;

private:
    engine::Ref<engine::Animator> m_CachedAnimator;
};

}  // namespace ZorSpace
