#pragma once
// Floating damage numbers over the points where bullets hit monsters, on a screen-space canvas: the
// game's `GameEntry::Combo`. Numbers are copies of a template item, reused through the "ComboItem"
// object pool.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/ui/combo_item.h"
#include "game/ui/ui_item_pool.h"

namespace ZorSpace {

class Entity;

using ComboItemObject = UiItemObject<ComboItem>;

class ComboComponent : public engine::Component {
public:
    static constexpr const char* PoolName = "ComboItem";

    std::string TypeName() const override { return "ComboComponent"; }

    /// Shows a number for `entity` at the world point `_pos`: the damage above 20, "miss" otherwise.
    void ShowCombo(Entity* entity, int _damage, engine::Vec3 _pos);
    /// Resets a number and returns it to the pool.
    void HideCombo(ComboItem* comboItem);

    engine::Ref<ComboItem> m_ComboItemTemplate;
    engine::Ref<engine::GameObject> m_ComboInstanceRoot;
    int m_InstancePoolCapacity = 16;
    float KeepTime = 0.6f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    UiItemPool<ComboItem> m_Items;
};

}  // namespace ZorSpace
