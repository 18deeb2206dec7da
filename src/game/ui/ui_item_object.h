#pragma once
// A UI item (a damage number, a hit-point bar, an aim marker) held by an object pool; releasing it
// destroys the item's object.

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "framework/object_pool.h"
#include "framework/reference_pool.h"

namespace ZorSpace {

template <typename Item>
class UiItemObject final : public framework::PoolObject {
public:
    static std::unique_ptr<UiItemObject> Create(Item* target) {
        auto object = framework::ReferencePool::Acquire<UiItemObject>();
        object->Initialize({}, target);
        object->m_Item = engine::Ref<Item>(target);
        return object;
    }

    void Release(bool) override {
        if (Item* item = m_Item.Get())
            item->gameObject()->world().Destroy(item->gameObject());
    }

    void Clear() override {
        PoolObject::Clear();
        m_Item = {};
    }

private:
    engine::Ref<Item> m_Item;
};

}  // namespace ZorSpace
