#include "game/survivors/npc_survivie_control.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace ZorSpace {

void NpcSurvivieComponent::Init() {
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>(true)) {
        animator->CrossFade("Ani_PeopleIdle1", 0.1f);
    }
}

void NpcSurvivieControl::Start() {
    m_CahcedChildT.clear();
    for (engine::Transform* child : transform().children())
        m_CahcedChildT.emplace_back(child);
    ShowChildActive(false);
}

void NpcSurvivieControl::ShowChildActive(bool active) {
    for (const TransformRef& ref : m_CahcedChildT) {
        engine::Transform* child = ref.Get();
        if (!child)
            continue;
        child->gameObject().SetActive(active);
        if (!active)
            continue;
        auto* spot = child->gameObject().GetComponent<NpcSurvivieComponent>();
        if (!spot)
            spot = child->gameObject().AddComponent<NpcSurvivieComponent>();
        spot->Init();
    }
}

}  // namespace ZorSpace
