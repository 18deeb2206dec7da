#pragma once
// A monster standing still. Registered, never entered by the game's own flow.

#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterIdleState final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::Idle); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;
};

}  // namespace ZorSpace
