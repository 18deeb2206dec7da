/*
 * Traces the fire speed the event carries as a plain integer.
 */
#include "game/flow/gun_game_speed_event.h"

#include <nlohmann/json.hpp>

namespace ZorSpace {

void GunGameSpeedEvent::TracePayload(nlohmann::json& fields) const {
    fields["Speed"] = Speed;
}

}  // namespace ZorSpace
