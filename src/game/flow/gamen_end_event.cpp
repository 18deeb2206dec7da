/*
 * Traces the chosen panel as its number, for example 2 for Panel2.
 */
#include "game/flow/gamen_end_event.h"

#include <nlohmann/json.hpp>

namespace ZorSpace {

void GamenEndEvent::TracePayload(nlohmann::json& fields) const {
    fields["m_OpenType"] = static_cast<int>(m_OpenType);
}

}  // namespace ZorSpace
