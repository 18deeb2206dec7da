#include "game/ui/combo_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/log.h"
#include "framework/object_pool_manager.h"
#include "game/entity/entity.h"
#include "game/game_entry.h"

namespace ZorSpace {

void ComboComponent::Awake() {
    GameEntry::Combo = this;
}

void ComboComponent::Start() {
    engine::GameObject* root = m_ComboInstanceRoot.Get();
    if (!root) {
        framework::Log::Error("You must set Level bar instance root first.");
        return;
    }
    m_CachedCanvas = engine::Ref<engine::Canvas>(root->GetComponent<engine::Canvas>());
    if (!GameEntry::ObjectPool)
        return;
    m_ComboItemObjectPool = &GameEntry::ObjectPool->GetOrCreateSingleSpawnObjectPool<ComboItemObject>(
        PoolName, m_InstancePoolCapacity);
}

void ComboComponent::OnDestroy() {
    if (GameEntry::Combo == this)
        GameEntry::Combo = nullptr;
    if (m_ComboItemObjectPool && GameEntry::ObjectPool)
        GameEntry::ObjectPool->DestroyObjectPool(PoolName);
    m_ComboItemObjectPool = nullptr;
}

void ComboComponent::ShowCombo(Entity* entity, int _damage, engine::Vec3 _pos) {
    if (!entity) {
        framework::Log::Warning("Entity is invalid.");
        return;
    }
    if (!m_ComboItemObjectPool)
        return;
    ComboItem* item = nullptr;
    if (ComboItemObject* pooled = m_ComboItemObjectPool->Spawn())
        item = static_cast<ComboItem*>(const_cast<void*>(pooled->Target()));
    if (!item) {
        ComboItem* original = m_ComboItemTemplate.Get();
        engine::GameObject* root = m_ComboInstanceRoot.Get();
        if (!original || !root)
            return;
        engine::GameObject* copy = root->world().Clone(*original->gameObject(), &root->transform());
        item = copy ? copy->GetComponent<ComboItem>() : nullptr;
        if (!item)
            return;
        m_ComboItemObjectPool->Register(ComboItemObject::Create(item), true);
    }
    item->Combo = this;
    item->Init(entity, m_CachedCanvas.Get(), _damage, _pos, KeepTime);
}

void ComboComponent::HideCombo(ComboItem* comboItem) {
    if (!comboItem)
        return;
    comboItem->Reset();
    if (m_ComboItemObjectPool)
        m_ComboItemObjectPool->Unspawn(comboItem);
}

}  // namespace ZorSpace
