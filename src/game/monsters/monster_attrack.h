#pragma once
// The attack swing: one second of the attack clip, then the cool-down. Its end shows the attack effect,
// vibrates and shakes the camera.

#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterAttrack final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::Attrack); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;

    float AttrackTime = 1.0f;
};

}  // namespace ZorSpace
