#pragma once
// The cool-down after an attack: the monster stands, walking at half speed, then pursues again.

#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterAttrackCool final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::AttrackCool); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;

    float CoolTime = 5.0f;
};

}  // namespace ZorSpace
