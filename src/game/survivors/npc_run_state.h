#pragma once
// A survivor running with the crowd: it steers to its own place behind the group's position and
// every few seconds changes how tightly it follows.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcRunState final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::Run); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override {}

    float LerpTimeAdd = 0.0f;
    float LerpTime = 2.0f;
    float LerpT = 0.1f;
};

}  // namespace ZorSpace
