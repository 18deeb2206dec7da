#pragma once
// A survivor dancing on the spot (before the monsters come, and in the helicopter): it slowly turns
// back to face the camera's side of the road.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcIdleState final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::Idle); }
    void OnEnter() override {}
    void OnStay(float deltaTime) override;
    void OnExit() override {}
};

}  // namespace ZorSpace
