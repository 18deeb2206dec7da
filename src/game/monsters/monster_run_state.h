#pragma once
// Pursuit: the monster closes on its place so that it would reach it when the pursuit time runs out; a
// front monster then attacks.

#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterRunState final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::Run); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;

    /// Seconds of pursuit left before a front monster attacks.
    float GraspTime = 3.0f;
};

}  // namespace ZorSpace
