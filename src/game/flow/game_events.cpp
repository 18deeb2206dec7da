/*
 * Writes the values that events carry into trace records, with each value stored under its
 * member's own name. The arm event adds its target's name only when it has a target, so a null
 * target leaves the field out.
 */
#include "game/flow/game_events.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace ZorSpace {

void GameArmEvenet::TracePayload(nlohmann::json& fields) const {
    fields["m_Fire"] = m_Fire;
    if (m_Target)
        fields["m_Target"] = m_Target->name();
}

void GameBossHpEvent::TracePayload(nlohmann::json& fields) const {
    fields["HPProgress"] = HPProgress;
}

void GameChangeSceneEvent::TracePayload(nlohmann::json& fields) const {
    fields["m_LoadProgress"] = m_LoadProgress;
    fields["m_Loaded"] = m_Loaded;
}

void GamenEndEvent::TracePayload(nlohmann::json& fields) const {
    fields["m_OpenType"] = static_cast<int>(m_OpenType);
}

void GunGameSpeedEvent::TracePayload(nlohmann::json& fields) const {
    fields["Speed"] = Speed;
}

}  // namespace ZorSpace
