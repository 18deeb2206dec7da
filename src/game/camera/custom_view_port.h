#pragma once
// A set of free view port parameters kept in the content: a framing the game asks the camera rig for
// by name (the weapon desk's, on the start scene's "DeskView").

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ZorSpace {

class Camerafollow;

class CustomViewPort : public engine::Component {
public:
    float m_PositionLerp = 0.1f;
    float m_RotationLerp = 0.1f;
    float m_RotationX = 0.0f;
    float m_RotationY = 0.0f;
    engine::Vec3 m_TargetPoint{0.0f};

    /// Writes the parameters into `rig` (CustomView) without requesting a view port.
    void Apply(Camerafollow& rig) const;
};

}  // namespace ZorSpace
