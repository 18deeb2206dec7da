#pragma once
// A survivor has been rescued and jumps into the helicopter.

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class NpcSurvivalEvent final : public GameEventBase<NpcSurvivalEvent> {
public:
    const char* TraceName() const override { return "NpcSurvivalEvent"; }
};

}  // namespace ZorSpace
