#pragma once
// The parameters of the camera rig's free view port (CustomView) as a component keeps them: the
// point the rig frames, its angles and how fast it gets there. The weapon desk's kept framing and
// the levels' re-framing volumes both carry them.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class FieldReader;
}

namespace ZorSpace {

class Camerafollow;

class FreeViewPort : public engine::Component {
public:
    float m_PositionLerp = 0.1f;
    float m_RotationLerp = 0.1f;
    float m_RotationX;
    float m_RotationY;
    engine::Vec3 m_TargetPoint{0.0f};

    /// Writes the parameters into `rig`'s free view port without requesting it.
    void WriteInto(Camerafollow& rig) const;
    /// Reads the five parameters from the content fields of the same names.
    static void ReadFields(FreeViewPort& port, engine::FieldReader& f);

protected:
    /// The two kinds start from different angles.
    explicit FreeViewPort(float rotationDefault)
        : m_RotationX(rotationDefault), m_RotationY(rotationDefault) {}
};

}  // namespace ZorSpace
