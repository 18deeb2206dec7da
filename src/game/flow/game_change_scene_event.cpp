/*
 * Writes the scene-load event's progress and loaded flag to the trace.
 */
#include "game/flow/game_change_scene_event.h"

#include <nlohmann/json.hpp>

namespace ZorSpace {

void GameChangeSceneEvent::TracePayload(nlohmann::json& fields) const {
    fields["m_LoadProgress"] = m_LoadProgress;
    fields["m_Loaded"] = m_Loaded;
}

}  // namespace ZorSpace
