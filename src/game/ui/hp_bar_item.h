#pragma once
// One hit-point bar over an entity: its slider eases from the old hit-point fraction to the new one,
// the bar follows the entity on the screen, and it goes back to its pool a while after the last change
// or as soon as the entity is gone.

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/entity/entity.h"
#include "game/ui/floating_ui_item.h"

namespace ZorSpace {

class HPBarComponent;

class HPBarItem : public FloatingUiItem {
public:
    static constexpr float SmoothTime = 0.3f;
    static constexpr float KeepTime = 0.4f;
    /// World units above the entity's position where the bar sits.
    static constexpr float Height = 2.5f;

    std::string TypeName() const override { return "HPBarItem"; }

    void Init(Entity* owner, engine::Canvas* parentCanvas, float fromHPRatio, float toHPRatio);
    /// Follows the owner; false when the owner is gone or no longer the entity it was shown for.
    bool Refresh();
    void Reset();

    Entity* Owner() const { return m_Owner.Get(); }
    engine::Slider* Bar() const { return m_HPBar.Get(); }
    HPBarComponent* Bars = nullptr;

protected:
    void Awake() override;

private:
    void CacheParts();
    engine::Routine HideLater(float toHPRatio);

    engine::Ref<engine::Slider> m_HPBar;
    engine::Ref<Entity> m_Owner;
    int m_OwnerId = 0;
    bool m_Cached = false;
};

}  // namespace ZorSpace
