#include "game/camera/camerafollow.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/trace.h"

namespace ZorSpace {

void Camerafollow::Awake() {
    // Child 0 is the pitch node, its child 0 the camera point, and that one's child 0 the camera.
    engine::Transform* t = &transform();
    for (int depth = 0; depth < 3 && t; ++depth)
        t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    m_RootCamera = TransformRef(t);
}

void Camerafollow::SetViewPort(ViewPort port) {
    m_Viewport = port;
    ChangeViewPort();
}

void Camerafollow::ChangeViewPort() {
    if (m_Viewport == m_CahcedPort)
        return;
    m_CahcedPort = m_Viewport;
    engine::Trace::Write("viewport", {{"name", ViewPortName(m_Viewport)}});
}

// Empty on purpose: the rig does not move its camera, so there is nothing to shake.
void Camerafollow::CameraShake(float /*duration*/) {}

}  // namespace ZorSpace
