#include "game/survivors/npc_fear_state.h"

#include "engine/core/transform.h"
#include "game/data/content_names.h"
#include "game/data/math_utility.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void NpcFearState::OnEnter() {
    KeepTime = MathUtility::Random(1.0f, 2.0f);
    const float r = MathUtility::Random(0.0f, 1.0f);
    _fallDown = r > 0.5f;
    Owner()->CrossFadeAni(_fallDown ? ContentNames::kSurvivorFall : ContentNames::kSurvivorRunBack, 0.1f);
}

void NpcFearState::OnStay(float deltaTime) {
    NpcEntity* owner = Owner();
    KeepTime -= deltaTime;
    if (KeepTime <= 0.0f)
        owner->ChangeState(NpcState::Run);
    // The rest of this tick still runs after the switch: a survivor that fell gets up into the
    // plain run, whichever run PlayAnim picked.
    if (!_fallDown) {
        if (NpcRootEntity* root = owner->Root()) {
            engine::Transform& t = owner->transform();
            t.SetRotation(engine::math::Lerp(t.rotation(), root->transform().rotation(), 0.01f));
        }
    } else if (KeepTime <= 0.2f) {
        owner->CrossFadeAni(ContentNames::kSurvivorRun, 0.1f);
    }
}

}  // namespace ZorSpace
