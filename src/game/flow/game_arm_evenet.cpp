/*
 * Writes the gun's hold-fire event to the trace, naming the target only when set.
 */
#include "game/flow/game_arm_evenet.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace ZorSpace {

void GameArmEvenet::TracePayload(nlohmann::json& fields) const {
    fields["m_Fire"] = m_Fire;
    if (m_Target)
        fields["m_Target"] = m_Target->name();
}

}  // namespace ZorSpace
