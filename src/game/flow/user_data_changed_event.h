#pragma once
// The user progress store has saved.

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class UserDataChangedEvent final : public GameEventBase<UserDataChangedEvent> {
public:
    const char* TraceName() const override { return "UserDataChangedEvent"; }
};

}  // namespace ZorSpace
