#pragma once
// The gun's new fire speed, computed from the weapon grid.

#include <nlohmann/json_fwd.hpp>

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class GunGameSpeedEvent final : public GameEventBase<GunGameSpeedEvent> {
public:
    GunGameSpeedEvent() = default;
    explicit GunGameSpeedEvent(int _speed) : Speed(_speed) {}
    void Clear() override { Speed = 0; }
    const char* TraceName() const override { return "GunGameSpeedEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    int Speed = 0;
};

}  // namespace ZorSpace
