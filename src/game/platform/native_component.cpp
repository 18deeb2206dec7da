/*
 * Turns vibration requests into trace records, with the normal one going through the same path as
 * any other.
 */
#include "game/platform/native_component.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace ZorSpace {

void NativeComponent::Vibrate(std::int64_t patter, std::int32_t repeat) {
    nlohmann::json fields;
    fields["pattern"] = patter;
    fields["repeat"] = repeat;
    engine::Trace::Write("vibrate", fields);
}

void NativeComponent::NomalVibarte() {
    // The pattern is read at each call, so a changed field takes effect at once.
    Vibrate(NomalVibartePat, -1);
}

}  // namespace ZorSpace
