#pragma once
// One aim marker of the level bar: follows a scene transform on the screen, 20 units right of and
// below it, with a hold image and a firing image that pulses while the marker is not holding.

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/floating_ui_item.h"
#include "libs/tween/tween.h"

namespace ZorSpace {

class LevelBarItem : public FloatingUiItem {
public:
    std::string TypeName() const override { return "LevelBarItem"; }

    void Init(engine::Transform* owner, engine::Canvas* parentCanvas, bool IsHold);
    /// Shows the firing image and plays its pulse unless `IsHold`.
    void SetArmImage(bool IsHold);
    void Refresh();
    /// Back to unused: routines stopped, opaque, no owner, inactive.
    void Reset();

    engine::GameObject* Owner() const { return m_Owner.Get(); }
    engine::Image* HoldImage() const { return m_ArmHoldImage.Get(); }
    engine::Image* FireImage() const { return m_ArmFireImage.Get(); }

    tween::Sequence Sequence;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Image> m_ArmHoldImage;
    engine::Ref<engine::Image> m_ArmFireImage;
    engine::Ref<engine::RectTransform> m_CachedTransform;
    engine::Ref<engine::GameObject> m_Owner;
};

}  // namespace ZorSpace
