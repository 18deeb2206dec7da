#pragma once
// A survivor panicking as the monsters appear: it falls flat or runs back for one to two seconds,
// then runs with the crowd.

#include "game/entity/state_base.h"
#include "game/survivors/npc_state.h"

namespace ZorSpace {

class NpcEntity;

class NpcFearState final : public StateBase<NpcEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(NpcState::Fear); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override {}

    float KeepTime = 1.0f;
    bool _fallDown = false;
};

}  // namespace ZorSpace
