#pragma once
// A survivor standing about: does nothing. Registered, never entered by the game's own flow.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcHangOut final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::HangOut); }
    void OnEnter() override {}
    void OnStay(float /*deltaTime*/) override {}
    void OnExit() override {}
};

}  // namespace ZorSpace
