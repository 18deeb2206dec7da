#pragma once
// Slides a UI node in from an offset to where the content put it, each time it is shown (the result
// panels).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "libs/tween/tween.h"

namespace ZorSpace {

class UISlideIn : public engine::Component {
public:
    std::string TypeName() const override { return "UISlideIn"; }

    /// Where the node starts, from its own place, in canvas units.
    engine::Vec2 Offset{0.0f, -700.0f};
    /// Seconds of game time to come in.
    float Duration = 0.4f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vec3 m_Home{0.0f};
    tween::Tween m_Slide;
};

}  // namespace ZorSpace
