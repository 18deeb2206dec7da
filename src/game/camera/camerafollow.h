#pragma once
// The camera rig on the start scene's camera root. This is the part the level flow drives: the
// requested view port, the follow target and the rig's nodes; the framing and shakes come with the
// rig's own motion code.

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

void RegisterCameraComponents();

}  // namespace ZorSpace
