#pragma once
// The dash straight back to the monster's place, ending in an attack.

#include "engine/core/math.h"
#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterSprint final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::Sprint); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;

    float KeepTime = 0.0f;
    /// The dash's velocity, fixed when it starts.
    engine::Vec3 MoveSpeed{0.0f};
};

}  // namespace ZorSpace
