/*
 * Registers the camera components under the type names that content uses, with a field reader for
 * those that have settings.
 */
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
        // Target and the view port are not read from content; a new rig starts with no view port
        // requested, and code sets both.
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
    // One reader on the shared base serves both kinds. Their constructors have already set
    // different starting angles, 0 and 0.1, which act as the defaults.
    components.Register<CustomViewPort>("CustomViewPort", &FreeViewPort::ReadFields);
    components.Register<GameViewPort>("GameViewPort", &FreeViewPort::ReadFields);
}

}  // namespace ZorSpace
