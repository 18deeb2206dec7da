/*
 * Hands over to HideSelfNow on entry, so dying takes no ticks.
 */
#include "game/survivors/npc_death_state.h"

#include "game/survivors/npc_entity.h"

namespace ZorSpace {

void NpcDeathState::OnEnter() {
    Owner()->HideSelfNow();
}

}  // namespace ZorSpace
