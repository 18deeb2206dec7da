/*
 * Reads and writes the engine's global time scale directly and keeps no copy, so a change made
 * elsewhere shows here too.
 */
#include "framework/game_speed.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "framework/log.h"

namespace framework {

float GameSpeed::Speed() const {
    return engine::Time::timeScale;
}

void GameSpeed::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::Warning("Game speed '{0}' is invalid; it stays {1}.", speed, engine::Time::timeScale);
        return;
    }
    engine::Time::timeScale = speed;
    nlohmann::json fields;
    // Rounded in double to four decimals: 0.1f is traced as 0.1, not 0.10000000149.
    fields["speed"] = std::round(static_cast<double>(speed) * 1e4) / 1e4;
    engine::Trace::Write("speed", fields);
}

}  // namespace framework
