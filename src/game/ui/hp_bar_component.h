#pragma once
// Hit-point bars over entities on a screen-space canvas: the game's `GameEntry::HPBar`. Bars are
// copies of a template item, reused through the "HPBarItem" object pool; an entity has at most one.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/hp_bar_item.h"
#include "game/ui/ui_item_pool.h"

namespace ZorSpace {

using HPBarItemObject = UiItemObject<HPBarItem>;

class HPBarComponent : public engine::Component {
public:
    static constexpr const char* PoolName = "HPBarItem";

    std::string TypeName() const override { return "HPBarComponent"; }

    /// Shows the bar of `entity` easing from `fromHPRatio` to `toHPRatio` (an entity already showing
    /// one keeps its bar, which eases on from where it is).
    void ShowHPBar(Entity* entity, float fromHPRatio, float toHPRatio);
    void HideHPBar(HPBarItem* hpBarItem);
    void ClearAll();
    const std::vector<HPBarItem*>& ActiveItems() const { return m_Items.Shown(); }

    engine::Ref<HPBarItem> m_HPBarItemTemplate;
    engine::Ref<engine::GameObject> m_HPBarInstanceRoot;
    int m_InstancePoolCapacity = 16;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UiItemPool<HPBarItem> m_Items;
};

}  // namespace ZorSpace
