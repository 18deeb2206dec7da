/*
 * Wraps a damage number for the object pool. Create takes the wrapper from the reference pool,
 * Release destroys the number's game object, and Clear drops the reference so a reused wrapper
 * holds no old item.
 */
#include "game/ui/combo_item_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/reference_pool.h"

namespace ZorSpace {

std::unique_ptr<ComboItemObject> ComboItemObject::Create(ComboItem* target) {
    auto object = framework::ReferencePool::Acquire<ComboItemObject>();
    object->Initialize({}, target);
    object->m_Item = engine::Ref<ComboItem>(target);
    return object;
}

void ComboItemObject::Release(bool) {
    if (ComboItem* item = m_Item.Get())
        item->gameObject()->world().Destroy(item->gameObject());
}

void ComboItemObject::Clear() {
    PoolObject::Clear();
    m_Item = {};
}

}  // namespace ZorSpace
