#pragma once
// Base of the game's own events. Each is fired with the event pool's queued fire and reaches its
// listeners at the pool's next update. Ids come from the class's type, distinct per class and fixed
// for the run.

#include "framework/event_pool.h"

namespace ZorSpace {

/// Base of the game's events: Id() is the class's EventId.
template <typename Self>
class GameEventBase : public framework::GameEventArgs {
public:
    static int EventId() { return framework::EventIdOf<Self>(); }
    int Id() const override { return EventId(); }
};

}  // namespace ZorSpace
