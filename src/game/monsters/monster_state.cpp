/*
 * Maps each monster state id to its name as a string literal, which the caller must not free.
 */
#include "game/monsters/monster_state.h"

namespace ZorSpace {

const char* MonsterStateName(MonsterState state) {
    switch (state) {
        case MonsterState::None:
            return "None";
        case MonsterState::Idle:
            return "Idle";
        case MonsterState::Run:
            return "Run";
        case MonsterState::Attrack:
            return "Attrack";
        case MonsterState::AttrackCool:
            return "AttrackCool";
        case MonsterState::Vertigo:
            return "Vertigo";
        case MonsterState::Sprint:
            return "Sprint";
    }
    // Reached only by a value outside the enum, such as 9 cast to MonsterState.
    return "None";
}

}  // namespace ZorSpace
