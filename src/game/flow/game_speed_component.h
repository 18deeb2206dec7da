#pragma once
// A trigger volume in a level that sets the game speed when anything enters it.

#include "engine/core/component.h"
#include "game/flow/i_game_speed.h"

namespace ZorSpace {

class GameSpeedComponent : public engine::Component, public IGameSpeed {
public:
    float GameSpeed() const override { return m_GameSpeed; }
    void OnTriggerEnter(engine::Collider& other) override;

    float m_GameSpeed = 1.0f;
};

}  // namespace ZorSpace
