/*
 * Hands out damage numbers from a pool opened in Start and closed in OnDestroy. ShowCombo takes an
 * item and starts it; the item itself calls HideCombo when its time is up.
 */
#include "game/ui/combo_component.h"

#include "framework/log.h"
#include "game/entity/entity.h"
#include "game/game_entry.h"

namespace ZorSpace {

void ComboComponent::Awake() {
    GameEntry::Combo = this;
}

void ComboComponent::Start() {
    m_Items.Open(m_ComboInstanceRoot.Get(), PoolName, m_InstancePoolCapacity,
                 "You must set Level bar instance root first.");
}

void ComboComponent::OnDestroy() {
    // A later component may have replaced this one in its own Awake; that one stays registered.
    if (GameEntry::Combo == this)
        GameEntry::Combo = nullptr;
    m_Items.Close();
}

void ComboComponent::ShowCombo(Entity* entity, int _damage, engine::Vec3 _pos) {
    if (!entity) {
        framework::Log::Warning("Entity is invalid.");
        return;
    }
    bool copied = false;
    ComboItem* item = m_Items.Take(m_ComboItemTemplate.Get(), m_ComboInstanceRoot.Get(), copied);
    if (!item)
        return;
    // Set before Init, whose routine returns the item through this pointer.
    item->Combo = this;
    item->Init(entity, m_Items.Canvas(), _damage, _pos, KeepTime);
}

void ComboComponent::HideCombo(ComboItem* comboItem) {
    m_Items.Give(comboItem);
}

}  // namespace ZorSpace
