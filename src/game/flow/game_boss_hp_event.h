#pragma once
// The hit monster's hit points as a fraction of its full hit points.

#include <nlohmann/json_fwd.hpp>

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class GameBossHpEvent final : public GameEventBase<GameBossHpEvent> {
public:
    GameBossHpEvent() = default;
    explicit GameBossHpEvent(float Progress) : HPProgress(Progress) {}
    const char* TraceName() const override { return "GameBossHpEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    float HPProgress = 1.0f;
};

}  // namespace ZorSpace
