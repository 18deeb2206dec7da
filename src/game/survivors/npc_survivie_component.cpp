/*
 * Plays the idle of a waiting survivor and swaps it for a runner on contact. When the group's
 * collider enters the trigger, the survivor's position goes to SurviveNpc and this object is then
 * switched off.
 */
#include "game/survivors/npc_survivie_component.h"

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "game/data/content_names.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void NpcSurvivieComponent::Init() {
    m_CachedAnimator =
        engine::Ref<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>(true));
    if (engine::Animator* animator = m_CachedAnimator.Get())
        animator->CrossFade(ContentNames::kSurvivorIdle, 0.1f);
}

void NpcSurvivieComponent::OnTriggerEnter(engine::Collider& other) {
    // Only the group's own collider picks a waiting survivor up, not its survivors or anything else.
    auto* group = other.gameObject()->GetComponent<NpcRootEntity>();
    if (!group)
        return;
    const engine::Vec3 at = transform().position();
    engine::Trace::Write("survivor",
                         {{"op", "join"}, {"name", gameObject()->name()}, {"position", {at.x, at.y, at.z}}});
    group->SurviveNpc(at);
    // The object is switched off, not destroyed, so a control that cached it can show it again.
    gameObject()->SetActive(false);
}

}  // namespace ZorSpace
