#pragma once
// A hit-point bar held by the "HPBarItem" object pool; releasing it destroys the bar's object.

#include <memory>

#include "engine/core/ref.h"
#include "framework/object_pool.h"
#include "game/ui/hp_bar_item.h"

namespace ZorSpace {

class HPBarItemObject final : public framework::PoolObject {
public:
    static std::unique_ptr<HPBarItemObject> Create(HPBarItem* target);
    void Release(bool isShutdown) override;
    void Clear() override;

private:
    engine::Ref<HPBarItem> m_Item;
};

}  // namespace ZorSpace
