/*
 * Hands the kept framing to the rig while its requested view port stays unchanged.
 */
#include "game/camera/custom_view_port.h"

#include "game/camera/camerafollow.h"

namespace ZorSpace {

void CustomViewPort::Apply(Camerafollow& rig) const {
    rig.CustomView(m_TargetPoint, m_RotationY, m_RotationX, m_RotationLerp, m_PositionLerp);
}

}  // namespace ZorSpace
