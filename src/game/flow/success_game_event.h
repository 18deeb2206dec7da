#pragma once
// The level has been won (the decorative characters cheer).

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class SuccessGameEvent final : public GameEventBase<SuccessGameEvent> {
public:
    const char* TraceName() const override { return "SuccessGameEvent"; }
};

}  // namespace ZorSpace
