/*
 * Closes a hundredth of the remaining turn towards a yaw of 180 degrees per tick, so the turning
 * slows as it nears.
 */
#include "game/survivors/npc_idle_state.h"

#include "engine/core/transform.h"
#include "game/survivors/npc_entity.h"

namespace ZorSpace {

void NpcIdleState::OnStay(float /*deltaTime*/) {
    engine::Transform& t = Owner()->transform();
    t.SetRotation(engine::math::Lerp(t.rotation(), engine::math::Euler(0.0f, 180.0f, 0.0f), 0.01f));
}

}  // namespace ZorSpace
