#pragma once
// A survivor dying: entering the state hides it and leaves a corpse.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcDeathState final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::Death); }
    void OnEnter() override;
    void OnStay(float /*deltaTime*/) override {}
    void OnExit() override {}
};

}  // namespace ZorSpace
