#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "game/camera/camera_render_component.h"
#include "game/camera/camerafollow.h"
#include "game/camera/custom_view_port.h"
#include "game/camera/fllow_camera.h"
#include "game/camera/game_view_port.h"
#include "game/game_registry.h"

namespace ZorSpace {

void RegisterCameraTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<Camerafollow>("Camerafollow", [](Camerafollow& c, engine::FieldReader& f) {
        c.m_DebugViewPort = f.Bool("m_DebugViewPort", c.m_DebugViewPort);
        c.m_LockRotation = f.Bool("m_LockRotation", c.m_LockRotation);
        c.targetHRotateEuler = f.Vector3("targetHRotateEuler", c.targetHRotateEuler);
        c.targetVRotateEuler = f.Vector3("targetVRotateEuler", c.targetVRotateEuler);
        c.scaleTargetPointPos = f.Vector3("scaleTargetPointPos", c.scaleTargetPointPos);
        c.rotateLerpT = f.Float("rotateLerpT", c.rotateLerpT);
        c.LocalPosLerpT = f.Float("LocalPosLerpT", c.LocalPosLerpT);
    });
    components.Register<CameraRenderComponent>("CameraRenderComponent");
    components.Register<FllowCamera>("FllowCamera");
    components.Register<CustomViewPort>("CustomViewPort", [](CustomViewPort& c, engine::FieldReader& f) {
        c.m_PositionLerp = f.Float("m_PositionLerp", c.m_PositionLerp);
        c.m_RotationLerp = f.Float("m_RotationLerp", c.m_RotationLerp);
        c.m_RotationX = f.Float("m_RotationX", c.m_RotationX);
        c.m_RotationY = f.Float("m_RotationY", c.m_RotationY);
        c.m_TargetPoint = f.Vector3("m_TargetPoint", c.m_TargetPoint);
    });
    components.Register<GameViewPort>("GameViewPort", [](GameViewPort& c, engine::FieldReader& f) {
        c.m_PositionLerp = f.Float("m_PositionLerp", c.m_PositionLerp);
        c.m_RotationLerp = f.Float("m_RotationLerp", c.m_RotationLerp);
        c.m_RotationX = f.Float("m_RotationX", c.m_RotationX);
        c.m_RotationY = f.Float("m_RotationY", c.m_RotationY);
        c.m_TargetPoint = f.Vector3("m_TargetPoint", c.m_TargetPoint);
    });
}

}  // namespace ZorSpace
