#pragma once
// A gentle, endless breathing of a UI node's scale, to draw the eye to it (the start button).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ZorSpace {

class UIPulse : public engine::Component {
public:
    std::string TypeName() const override { return "UIPulse"; }

    /// The largest change of the scale, as a fraction of the node's own scale.
    float Amplitude = 0.04f;
    /// Seconds of game time for one breath.
    float Period = 1.6f;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vec3 m_BaseScale{1.0f};
    float m_Time = 0.0f;
};

}  // namespace ZorSpace
