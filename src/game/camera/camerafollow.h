#pragma once
// The camera rig on the start scene's camera root: the requested view port (written to the trace),
// the follow target and the rig's camera node. It does not move the camera, and CameraShake is empty.

#include "engine/core/component.h"
#include "game/camera/view_port.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class Camerafollow : public engine::Component {
public:
    /// Requests a view port (written to the trace as kind "viewport").
    void SetViewPort(ViewPort port);
    void CameraShake(float duration);

    ViewPort m_Viewport = ViewPort::None;
    ViewPort m_CahcedPort = ViewPort::None;
    TransformRef Target;
    engine::Transform* RootCamera() const { return m_RootCamera.Get(); }

protected:
    void Awake() override;

private:
    void ChangeViewPort();
    TransformRef m_RootCamera;
};

}  // namespace ZorSpace
