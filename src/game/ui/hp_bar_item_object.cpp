/*
 * Wraps a bar for the object pool: Create ties a recycled wrapper to its bar, and Release destroys
 * the bar's whole game object.
 */
#include "game/ui/hp_bar_item_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/reference_pool.h"

namespace ZorSpace {

std::unique_ptr<HPBarItemObject> HPBarItemObject::Create(HPBarItem* target) {
    auto object = framework::ReferencePool::Acquire<HPBarItemObject>();
    object->Initialize({}, target);
    object->m_Item = engine::Ref<HPBarItem>(target);
    return object;
}

void HPBarItemObject::Release(bool) {
    if (HPBarItem* item = m_Item.Get())
        item->gameObject()->world().Destroy(item->gameObject());
}

// Forgets the bar without destroying it, so the wrapper can be reused with no tie to the earlier
// one.
void HPBarItemObject::Clear() {
    PoolObject::Clear();
    m_Item = {};
}

}  // namespace ZorSpace
