#pragma once
// The ids of a monster's states in its state machine.

namespace ZorSpace {

enum class MonsterState {
    None = 0,
    Idle = 1,
    Run = 2,
    Attrack = 3,
    AttrackCool = 4,
    Vertigo = 5,
    Sprint = 6
};

const char* MonsterStateName(MonsterState state);

}  // namespace ZorSpace
