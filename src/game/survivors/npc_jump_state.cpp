/*
 * The countdown runs apart from the jump path: on a 3 s path, Idle begins about halfway.
 */
#include "game/survivors/npc_jump_state.h"

#include "game/survivors/npc_entity.h"

namespace ZorSpace {

void NpcJumpState::OnStay(float deltaTime) {
    KeepTime -= deltaTime;
    if (KeepTime <= 0.0f)
        Owner()->ChangeState(NpcState::Idle);
}

}  // namespace ZorSpace
