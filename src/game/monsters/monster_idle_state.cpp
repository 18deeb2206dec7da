/*
 * The idle state does nothing on enter, stay or exit.
 */
#include "game/monsters/monster_idle_state.h"

namespace ZorSpace {

void MonsterIdleState::OnEnter() {}
void MonsterIdleState::OnStay(float /*deltaTime*/) {}
void MonsterIdleState::OnExit() {}

}  // namespace ZorSpace
