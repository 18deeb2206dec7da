#pragma once
// The stun after a part was knocked off: when it ends the monster dashes back if it fell far behind its
// place, else pursues.

#include "game/entity/state_base.h"
#include "game/monsters/monster_state.h"

namespace ZorSpace {

class MonsterEntity;

class MonsterVertigo final : public StateBase<MonsterEntity> {
public:
    using StateBase::StateBase;
    int StateID() const override { return static_cast<int>(MonsterState::Vertigo); }
    void OnEnter() override;
    void OnStay(float deltaTime) override;
    void OnExit() override;
};

}  // namespace ZorSpace
