/*
 * Loads a free framing from content fields and passes it to the rig.
 */
#include "game/camera/free_view_port.h"

#include "engine/core/field_reader.h"
#include "game/camera/camerafollow.h"

namespace ZorSpace {

void FreeViewPort::WriteInto(Camerafollow& rig) const {
    // CustomView takes yaw before pitch, so m_RotationY comes first.
    rig.CustomView(m_TargetPoint, m_RotationY, m_RotationX, m_RotationLerp, m_PositionLerp);
}

void FreeViewPort::ReadFields(FreeViewPort& port, engine::FieldReader& f) {
    // Each member's current value is passed as the default, which lets the constructor's values
    // stand for absent fields.
    port.m_PositionLerp = f.Float("m_PositionLerp", port.m_PositionLerp);
    port.m_RotationLerp = f.Float("m_RotationLerp", port.m_RotationLerp);
    port.m_RotationX = f.Float("m_RotationX", port.m_RotationX);
    port.m_RotationY = f.Float("m_RotationY", port.m_RotationY);
    port.m_TargetPoint = f.Vector3("m_TargetPoint", port.m_TargetPoint);
}

}  // namespace ZorSpace
