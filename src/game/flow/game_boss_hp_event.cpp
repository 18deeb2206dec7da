/*
 * Writes the monster's hit-point fraction to the trace as HPProgress.
 */
#include "game/flow/game_boss_hp_event.h"

#include <nlohmann/json.hpp>

namespace ZorSpace {

void GameBossHpEvent::TracePayload(nlohmann::json& fields) const {
    fields["HPProgress"] = HPProgress;
}

}  // namespace ZorSpace
