#pragma once
// A damage number held by the "ComboItem" object pool; releasing it destroys the number's object.

#include <memory>

#include "engine/core/ref.h"
#include "framework/object_pool.h"
#include "game/ui/combo_item.h"

namespace ZorSpace {

class ComboItemObject final : public framework::PoolObject {
public:
    static std::unique_ptr<ComboItemObject> Create(ComboItem* target);
    void Release(bool isShutdown) override;
    void Clear() override;

private:
    engine::Ref<ComboItem> m_Item;
};

}  // namespace ZorSpace
