#pragma once
// The camera rig on the start scene's camera root: follows a target and frames it from a named view
// port (yaw offset, pitch, camera offset, per-frame smoothing), shakes the camera, and carries the two
// anchor nodes the helicopter copies to stay in front of the camera.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/camera/view_port.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class Camerafollow : public engine::Component {
public:
    /// Requests a view port and applies it (written to the trace as kind "viewport").
    void SetViewPort(ViewPort port);
    /// Applies the requested view port's parameters unless it is the one applied last.
    void ChangeViewPort();
    /// The free view port's parameters, written at once.
    void CustomView(const engine::Vec3& pos, float y, float x, float lerpR, float LerpP);
    /// Shakes the camera node's position and rotation for `duration` seconds, fading out.
    void CameraShake(float duration);
    /// Pushes the point in front of the camera back to 0.25 × `Scale`; the follow step eases it home.
    void ScaleShake(float Scale);

    engine::Transform* RootCamera() const { return m_RootCamera.Get(); }
    engine::Transform* Arm() const { return arm.Get(); }
    engine::Transform* EmptyArmNode() const { return EmptyArm.Get(); }
    engine::Transform* EmptyPosNode() const { return EmptyPos.Get(); }
    engine::Transform* CameraPoint() const { return cameraPoint.Get(); }

    bool m_DebugViewPort = false;
    TransformRef Target;
    bool m_LockRotation = false;
    ViewPort m_Viewport = ViewPort::None;
    ViewPort m_CahcedPort = ViewPort::None;
    engine::Vec3 targetHRotateEuler{0.0f};
    engine::Vec3 targetVRotateEuler{0.0f};
    engine::Vec3 scaleTargetPointPos{0.0f};
    float rotateLerpT = 0.1f;
    float LocalPosLerpT = 0.1f;

    /// What a view port and target change touch: to put the rig back as it was.
    struct State {
        TransformRef Target;
        bool m_LockRotation;
        ViewPort m_Viewport;
        ViewPort m_CahcedPort;
        engine::Vec3 targetHRotateEuler;
        engine::Vec3 targetVRotateEuler;
        engine::Vec3 scaleTargetPointPos;
        float rotateLerpT;
        float LocalPosLerpT;
    };
    State SaveState() const;
    /// Puts back a saved state as it was, without applying or tracing a view port.
    void RestoreState(const State& s);

    /// Where EmptyPos rests: a quarter unit in front of the camera.
    static constexpr float kEmptyPosDepth = 0.25f;

    /// One follow step; the rig runs it after every frame.
    void FollowStep();
    /// The follow step of this frame, unless it has run already: what copies the rig's nodes after
    /// the frame calls it first, so it reads the nodes where they are drawn.
    void FollowThisFrame();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void FindNodes();

    TransformRef arm;
    TransformRef EmptyArm;
    TransformRef EmptyPos;
    TransformRef m_RootCamera;
    TransformRef cameraPoint;
    std::int64_t m_FollowedFrame = -1;
};

}  // namespace ZorSpace
