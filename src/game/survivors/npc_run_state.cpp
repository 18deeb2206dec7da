#include "game/survivors/npc_run_state.h"

#include "engine/core/transform.h"
#include "game/data/math_utility.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void NpcRunState::OnEnter() {
    LerpTimeAdd = 0.0f;
    LerpT = 0.1f;
}

void NpcRunState::OnStay(float deltaTime) {
    NpcEntity* owner = Owner();
    if (NpcRootEntity* root = owner->Root()) {
        engine::Transform& t = owner->transform();
        const engine::Transform& group = root->transform();
        // Both read before either is set, and both set as one change: each is worked out from the
        // parent alone, so setting one leaves the other as it was.
        const engine::Vec3 position = t.position();
        const engine::Quat rotation = t.rotation();
        t.SetPositionAndRotation(engine::math::LerpVec(position, group.position() - owner->MoveDir, LerpT),
                                 engine::math::Lerp(rotation, group.rotation(), LerpT));
    }
    LerpTimeAdd += deltaTime;
    if (LerpTimeAdd >= LerpTime) {
        LerpTimeAdd = 0.0f;
        LerpTime = MathUtility::Random(3.0f, 6.0f);
        LerpT = MathUtility::Random(0.1f, 0.3f);
    }
}

}  // namespace ZorSpace
