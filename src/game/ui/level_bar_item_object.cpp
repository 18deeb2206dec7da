/*
 * Wraps an aim marker for the object pool: Create ties a recycled wrapper to its marker, and
 * Release destroys the marker's whole game object.
 */
#include "game/ui/level_bar_item_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/reference_pool.h"

namespace ZorSpace {

std::unique_ptr<LevelBarItemObject> LevelBarItemObject::Create(LevelBarItem* target) {
    auto object = framework::ReferencePool::Acquire<LevelBarItemObject>();
    object->Initialize({}, target);
    object->m_Item = engine::Ref<LevelBarItem>(target);
    return object;
}

void LevelBarItemObject::Release(bool) {
    if (LevelBarItem* item = m_Item.Get())
        item->gameObject()->world().Destroy(item->gameObject());
}

// Lets go of the marker without destroying it, so the wrapper can be reused with no tie to the
// earlier one.
void LevelBarItemObject::Clear() {
    PoolObject::Clear();
    m_Item = {};
}

}  // namespace ZorSpace
