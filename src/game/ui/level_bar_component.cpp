#include "game/ui/level_bar_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/log.h"
#include "framework/object_pool_manager.h"
#include "game/game_entry.h"

namespace ZorSpace {

void LevelBarComponent::Awake() {
    GameEntry::LevelBar = this;
}

void LevelBarComponent::Start() {
    engine::GameObject* root = m_LevelBarInstanceRoot.Get();
    if (!root) {
        framework::Log::Error("You must set Level bar instance root first.");
        return;
    }
    m_CachedCanvas = engine::Ref<engine::Canvas>(root->GetComponent<engine::Canvas>());
    if (!GameEntry::ObjectPool)
        return;
    m_LevelBarItemObjectPool = &GameEntry::ObjectPool->GetOrCreateSingleSpawnObjectPool<LevelBarItemObject>(
        PoolName, m_InstancePoolCapacity);
    m_ActiveLevelBarItems.clear();
}

void LevelBarComponent::OnDestroy() {
    if (GameEntry::LevelBar == this)
        GameEntry::LevelBar = nullptr;
    m_ActiveLevelBarItems.clear();
    if (m_LevelBarItemObjectPool && GameEntry::ObjectPool)
        GameEntry::ObjectPool->DestroyObjectPool(PoolName);
    m_LevelBarItemObjectPool = nullptr;
}

void LevelBarComponent::Update() {
    for (size_t i = m_ActiveLevelBarItems.size(); i-- > 0;)
        m_ActiveLevelBarItems[i]->Refresh();
}

void LevelBarComponent::ShowLevelBar(engine::Transform* trans, bool isHold) {
    if (!trans) {
        framework::Log::Warning("Trans is invalid.");
        return;
    }
    if (!m_LevelBarItemObjectPool)
        return;
    LevelBarItem* marker = nullptr;
    for (LevelBarItem* item : m_ActiveLevelBarItems) {
        if (item->Owner() == &trans->gameObject())
            marker = item;
    }
    if (!marker) {
        if (LevelBarItemObject* pooled = m_LevelBarItemObjectPool->Spawn())
            marker = static_cast<LevelBarItem*>(const_cast<void*>(pooled->Target()));
        if (!marker) {
            LevelBarItem* original = m_LevelBarItemTemplate.Get();
            engine::GameObject* root = m_LevelBarInstanceRoot.Get();
            if (!original || !root)
                return;
            engine::GameObject* copy = root->world().Clone(*original->gameObject(), &root->transform());
            marker = copy ? copy->GetComponent<LevelBarItem>() : nullptr;
            if (!marker)
                return;
            copy->transform().SetLocalScale(engine::Vec3(1.0f));
            m_LevelBarItemObjectPool->Register(LevelBarItemObject::Create(marker), true);
        }
        m_ActiveLevelBarItems.push_back(marker);
    }
    marker->Init(trans, m_CachedCanvas.Get(), isHold);
}

void LevelBarComponent::HideHPBar(LevelBarItem* hpBarItem) {
    if (!hpBarItem)
        return;
    hpBarItem->Reset();
    std::erase(m_ActiveLevelBarItems, hpBarItem);
    if (m_LevelBarItemObjectPool)
        m_LevelBarItemObjectPool->Unspawn(hpBarItem);
}

void LevelBarComponent::ClearAll() {
    for (size_t i = m_ActiveLevelBarItems.size(); i-- > 0;)
        HideHPBar(m_ActiveLevelBarItems[i]);
}

}  // namespace ZorSpace
