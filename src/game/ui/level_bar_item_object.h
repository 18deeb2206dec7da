#pragma once
// An aim marker held by the "LevelBarItem" object pool; releasing it destroys the marker's object.

#include <memory>

#include "engine/core/ref.h"
#include "framework/object_pool.h"
#include "game/ui/level_bar_item.h"

namespace ZorSpace {

class LevelBarItemObject final : public framework::PoolObject {
public:
    static std::unique_ptr<LevelBarItemObject> Create(LevelBarItem* target);
    void Release(bool isShutdown) override;
    void Clear() override;

private:
    engine::Ref<LevelBarItem> m_Item;
};

}  // namespace ZorSpace
