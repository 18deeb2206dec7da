#pragma once
// Aim markers that follow scene transforms on a screen-space canvas: the game's
// `GameEntry::LevelBar`. Markers are copies of a template item, reused through the "LevelBarItem"
// object pool; the level's end and the gun's hiding clear them all.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/level_bar_item.h"
#include "game/ui/ui_item_pool.h"

namespace ZorSpace {

using LevelBarItemObject = UiItemObject<LevelBarItem>;

class LevelBarComponent : public engine::Component {
public:
    static constexpr const char* PoolName = "LevelBarItem";

    std::string TypeName() const override { return "LevelBarComponent"; }

    /// Shows the marker that follows `trans`, or only changes its images when it has one.
    void ShowLevelBar(engine::Transform* trans, bool isHold);
    /// Resets a marker, drops it from the shown ones and returns it to the pool.
    void HideHPBar(LevelBarItem* hpBarItem);
    /// Hides every marker shown.
    void ClearAll();
    const std::vector<LevelBarItem*>& ActiveItems() const { return m_Items.Shown(); }

    engine::Ref<LevelBarItem> m_LevelBarItemTemplate;
    engine::Ref<engine::GameObject> m_LevelBarInstanceRoot;
    int m_InstancePoolCapacity = 16;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    UiItemPool<LevelBarItem> m_Items;
};

}  // namespace ZorSpace
