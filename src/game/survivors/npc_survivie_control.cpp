/*
 * Start caches the children and hides them. A later ShowChildActive(true) activates each one still
 * there, adds the survivor component if it has none and runs Init on it. Before Start the list is
 * empty, so a call does nothing.
 */
#include "game/survivors/npc_survivie_control.h"

#include "engine/core/game_object.h"
#include "game/survivors/npc_survivie_component.h"

namespace ZorSpace {

void NpcSurvivieControl::Start() {
    m_CachedTransform = TransformRef(&transform());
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
