/*
 * Passes the component's speed to the framework for whatever collider enters, once Base is bound.
 */
#include "game/flow/game_speed_component.h"

#include "framework/game_speed.h"
#include "game/game_entry.h"

namespace ZorSpace {

void GameSpeedComponent::OnTriggerEnter(engine::Collider& /*other*/) {
    if (GameEntry::Base)
        GameEntry::Base->SetSpeed(m_GameSpeed);
}

}  // namespace ZorSpace
