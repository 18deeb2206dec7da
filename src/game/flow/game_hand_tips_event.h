#pragma once
// The opening sequence has ended and the gun is shown: the in-game form shows its aiming hint.

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class GameHandTipsEvent final : public GameEventBase<GameHandTipsEvent> {
public:
    const char* TraceName() const override { return "GameHandTipsEvent"; }
};

}  // namespace ZorSpace
