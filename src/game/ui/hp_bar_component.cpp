#include "game/ui/hp_bar_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/log.h"
#include "framework/object_pool_manager.h"
#include "game/game_entry.h"

namespace ZorSpace {

void HPBarComponent::Awake() {
    GameEntry::HPBar = this;
}

void HPBarComponent::Start() {
    engine::GameObject* root = m_HPBarInstanceRoot.Get();
    if (!root) {
        framework::Log::Error("You must set HP bar instance root first.");
        return;
    }
    m_CachedCanvas = engine::Ref<engine::Canvas>(root->GetComponent<engine::Canvas>());
    if (!GameEntry::ObjectPool)
        return;
    m_HPBarItemObjectPool = &GameEntry::ObjectPool->GetOrCreateSingleSpawnObjectPool<HPBarItemObject>(
        PoolName, m_InstancePoolCapacity);
}

void HPBarComponent::OnDestroy() {
    if (GameEntry::HPBar == this)
        GameEntry::HPBar = nullptr;
    m_ActiveHPBarItems.clear();
    if (m_HPBarItemObjectPool && GameEntry::ObjectPool)
        GameEntry::ObjectPool->DestroyObjectPool(PoolName);
    m_HPBarItemObjectPool = nullptr;
}

void HPBarComponent::Update() {
    for (size_t i = m_ActiveHPBarItems.size(); i-- > 0;) {
        if (!m_ActiveHPBarItems[i]->Refresh())
            HideHPBar(m_ActiveHPBarItems[i]);
    }
}

void HPBarComponent::ShowHPBar(Entity* entity, float fromHPRatio, float toHPRatio) {
    if (!entity) {
        framework::Log::Warning("Entity is invalid.");
        return;
    }
    if (!m_HPBarItemObjectPool)
        return;
    HPBarItem* bar = nullptr;
    for (HPBarItem* item : m_ActiveHPBarItems) {
        if (item->Owner() == entity)
            bar = item;
    }
    if (!bar) {
        if (HPBarItemObject* pooled = m_HPBarItemObjectPool->Spawn())
            bar = static_cast<HPBarItem*>(const_cast<void*>(pooled->Target()));
        if (!bar) {
            HPBarItem* original = m_HPBarItemTemplate.Get();
            engine::GameObject* root = m_HPBarInstanceRoot.Get();
            if (!original || !root)
                return;
            engine::GameObject* copy = root->world().Clone(*original->gameObject(), &root->transform());
            bar = copy ? copy->GetComponent<HPBarItem>() : nullptr;
            if (!bar)
                return;
            m_HPBarItemObjectPool->Register(HPBarItemObject::Create(bar), true);
        }
        m_ActiveHPBarItems.push_back(bar);
    }
    bar->Bars = this;
    bar->Init(entity, m_CachedCanvas.Get(), fromHPRatio, toHPRatio);
}

void HPBarComponent::HideHPBar(HPBarItem* hpBarItem) {
    if (!hpBarItem)
        return;
    hpBarItem->Reset();
    std::erase(m_ActiveHPBarItems, hpBarItem);
    if (m_HPBarItemObjectPool)
        m_HPBarItemObjectPool->Unspawn(hpBarItem);
}

void HPBarComponent::ClearAll() {
    for (size_t i = m_ActiveHPBarItems.size(); i-- > 0;)
        HideHPBar(m_ActiveHPBarItems[i]);
}

}  // namespace ZorSpace
