/*
 * Keeps at most one pooled bar per entity: a show request reuses the bar the entity already has or
 * takes one from the pool, and every frame a bar whose owner is gone is given back. Start opens
 * the pool, so requests before it do nothing.
 */
#include "game/ui/hp_bar_component.h"

#include "framework/log.h"
#include "game/game_entry.h"

namespace ZorSpace {

void HPBarComponent::Awake() {
    GameEntry::HPBar = this;
}

void HPBarComponent::Start() {
    m_Items.Open(m_HPBarInstanceRoot.Get(), PoolName, m_InstancePoolCapacity,
                 "You must set HP bar instance root first.");
}

void HPBarComponent::OnDestroy() {
    // The global pointer is cleared only while it still names this component, so another one
    // registered since stays in place.
    if (GameEntry::HPBar == this)
        GameEntry::HPBar = nullptr;
    m_Items.Close();
}

void HPBarComponent::Update() {
    const std::vector<HPBarItem*>& shown = m_Items.Shown();
    // Walks from the last bar to the first, because HideHPBar takes the bar out of the very list
    // being walked.
    for (size_t i = shown.size(); i-- > 0;) {
        if (!shown[i]->Refresh())
            HideHPBar(shown[i]);
    }
}

void HPBarComponent::ShowHPBar(Entity* entity, float fromHPRatio, float toHPRatio) {
    if (!entity) {
        framework::Log::Warning("Entity is invalid.");
        return;
    }
    if (!m_Items.IsOpen())
        return;
    HPBarItem* bar = m_Items.ShownFor(entity);
    if (!bar) {
        bool copied = false;
        bar = m_Items.Take(m_HPBarItemTemplate.Get(), m_HPBarInstanceRoot.Get(), copied);
        if (!bar)
            return;
    }
    bar->Bars = this;
    bar->Init(entity, m_Items.Canvas(), fromHPRatio, toHPRatio);
}

void HPBarComponent::HideHPBar(HPBarItem* hpBarItem) {
    m_Items.Give(hpBarItem);
}

void HPBarComponent::ClearAll() {
    m_Items.GiveAll();
}

}  // namespace ZorSpace
