#pragma once
// A survivor jumping into the helicopter: after 1.5 s it dances on board.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcJumpState final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::Jump); }
    void OnEnter() override { KeepTime = 1.5f; }
    void OnStay(float deltaTime) override;
    void OnExit() override {}

    float KeepTime = 0.5f;
};

}  // namespace ZorSpace
