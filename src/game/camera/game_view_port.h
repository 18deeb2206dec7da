#pragma once
// A trigger volume in a level that re-frames the camera: whatever enters it switches the rig to the
// free view port with this volume's parameters, every time.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ZorSpace {

class Camerafollow;

class GameViewPort : public engine::Component {
public:
    float m_PositionLerp = 0.1f;
    float m_RotationLerp = 0.1f;
    float m_RotationX = 0.1f;
    float m_RotationY = 0.1f;
    engine::Vec3 m_TargetPoint{0.0f};

    void OnTriggerEnter(engine::Collider& other) override;
    /// Switches `rig` to the free view port with these parameters.
    void Apply(Camerafollow& rig) const;
};

}  // namespace ZorSpace
