/*
 * Gives each followed game object at most one pooled marker and moves the shown markers every
 * frame. Markers stay until HideHPBar or ClearAll returns them, as Update hides none. The pool
 * opens in Start, and show requests made before that are ignored.
 */
#include "game/ui/level_bar_component.h"

#include "framework/log.h"
#include "game/game_entry.h"

namespace ZorSpace {

void LevelBarComponent::Awake() {
    GameEntry::LevelBar = this;
}

void LevelBarComponent::Start() {
    m_Items.Open(m_LevelBarInstanceRoot.Get(), PoolName, m_InstancePoolCapacity,
                 "You must set Level bar instance root first.");
}

void LevelBarComponent::OnDestroy() {
    if (GameEntry::LevelBar == this)
        GameEntry::LevelBar = nullptr;
    m_Items.Close();
}

void LevelBarComponent::Update() {
    const std::vector<LevelBarItem*>& shown = m_Items.Shown();
    for (size_t i = shown.size(); i-- > 0;)
        shown[i]->Refresh();
}

void LevelBarComponent::ShowLevelBar(engine::Transform* trans, bool isHold) {
    if (!trans) {
        framework::Log::Warning("Trans is invalid.");
        return;
    }
    if (!m_Items.IsOpen())
        return;
    // Markers are keyed by game object, not by transform. One that is found skips the pool and
    // goes straight to Init, which updates its images.
    LevelBarItem* marker = m_Items.ShownFor(&trans->gameObject());
    if (!marker) {
        bool copied = false;
        marker = m_Items.Take(m_LevelBarItemTemplate.Get(), m_LevelBarInstanceRoot.Get(), copied);
        if (!marker)
            return;
        // Just a fresh copy needs its scale set to 1; a marker reused from the pool has had this
        // done.
        if (copied)
            marker->transform().SetLocalScale(engine::Vec3(1.0f));
    }
    marker->Init(trans, m_Items.Canvas(), isHold);
}

void LevelBarComponent::HideHPBar(LevelBarItem* hpBarItem) {
    m_Items.Give(hpBarItem);
}

void LevelBarComponent::ClearAll() {
    m_Items.GiveAll();
}

}  // namespace ZorSpace
