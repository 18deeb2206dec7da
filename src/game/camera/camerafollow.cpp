/*
 * Eases a chain of camera nodes toward stored target angles and offsets. View port changes and
 * CustomView write those targets and the lerp factors, and each FollowStep then moves the nodes
 * part of the way. Shakes act on the camera node, which the follow step does not write, so the two
 * can overlap.
 */
#include "game/camera/camerafollow.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

namespace {

// Gives null for a null parent or a missing child, so FindNodes can chain lookups and a shorter
// hierarchy just leaves the deeper references empty.
engine::Transform* ChildAt(engine::Transform* t, int index) {
    return t && t->childCount() > index ? t->GetChild(index) : nullptr;
}

// Angles are in degrees. The lerp values are the share of the remaining way covered per follow
// step: 1 arrives at once, 0.01 drifts slowly.
struct ViewPortParams {
    float yaw;
    float pitch;
    engine::Vec3 offset;
    float rotateLerp;  // < 0: keeps
    float posLerp;
    int lockRotation;  // 0 false, 1 true, -1 keeps
};

// Negative, so it cannot be mistaken for a real factor when ChangeViewPort tests for 0 or more.
constexpr float kKeeps = -1.0f;

// The parameters each named view port writes; the free view port and None write nothing.
bool ParamsOf(ViewPort port, ViewPortParams& p) {
    switch (port) {
        case ViewPort::GunPlanView:
            p = {0, -13, {-0.27f, 1, -5}, 1, 1, 0};
            return true;
        case ViewPort::PlanDoor:
            p = {0, -1.7f, {0.05f, -0.7f, -0.6f}, 0.05f, 0.05f, 0};
            return true;
        case ViewPort::StartEndView:
            p = {-90, 1, {0, 1.8f, -8.5f}, 0.03f, 0.02f, -1};
            return true;
        case ViewPort::HomeView:
            p = {0, 60, {0, -2.8f, -19.1f}, 0.01f, 0.01f, 0};
            return true;
        case ViewPort::GameView:
            p = {228.6f, 39.5f, {2.4f, -1, -18}, 0.1f, 0.1f, 0};
            return true;
        case ViewPort::StartNpcView1:
            p = {0, 6.5f, {0, 0.1f, -4.5f}, 1, 1, -1};
            return true;
        case ViewPort::StartNpcView2:
            p = {1, 10.5f, {-0.3f, 0, -3}, 0.01f, 0.01f, -1};
            return true;
        case ViewPort::StartNpcView3:
            // The offset comes to (0, 0.156, -3.9).
            p = {7, 6.5f, engine::Vec3(0, 0.12f, -3) * 1.3f, 0.01f, 0.01f, -1};
            return true;
        case ViewPort::StartNpcView4:
            p = {0, 6.5f, {0, 0.1f, -4.5f}, 0.1f, 0.1f, -1};
            return true;
        case ViewPort::StartBossView1:
            p = {180, 24.5f, {0, 0.3f, -3}, 0.03f, 0.02f, -1};
            return true;
        case ViewPort::StartBossView2:
            p = {180, 7.5f, {0, -0.3f, -11}, 0.03f, 0.02f, -1};
            return true;
        case ViewPort::StartBossView3:
            p = {180, 1, {0, 1.8f, -15.7f}, 0.03f, 0.02f, -1};
            return true;
        case ViewPort::EndView:
            p = {60, 11, {0.88f, 1.9f, -5.17f}, 1, 1, 0};
            return true;
        case ViewPort::PlanAnimView:
            p = {-90, 21, {1.6f, 2.74f, -10}, kKeeps, 0.01f, 1};
            // The lock stops the root from turning, so this yaw is stored but not applied while it
            // holds; the pitch still eases, with the factor already in force.
            return true;
        case ViewPort::SurviveView:
            p = {180, 24.5f, {0, -0.6f, -9}, 0.03f, 0.02f, -1};
            return true;
        case ViewPort::None:
        case ViewPort::CustomView:
            return false;
    }
    return false;
}

}  // namespace

void Camerafollow::Awake() {
    FindNodes();
}

// Nodes are found by child index, not by name, so reordering children in the scene rebinds them.
// The chain is root, arm, cameraPoint, camera, EmptyPos; EmptyArm is the root's second child.
void Camerafollow::FindNodes() {
    engine::Transform* root = &transform();
    arm = TransformRef(ChildAt(root, 0));
    EmptyArm = TransformRef(ChildAt(root, 1));
    cameraPoint = TransformRef(ChildAt(arm.Get(), 0));
    m_RootCamera = TransformRef(ChildAt(cameraPoint.Get(), 0));
    EmptyPos = TransformRef(ChildAt(m_RootCamera.Get(), 0));
}

void Camerafollow::SetViewPort(ViewPort port) {
    m_Viewport = port;
    ChangeViewPort();
}

void Camerafollow::ChangeViewPort() {
    // Asking again for the port applied last writes nothing, so a framing set by CustomView in
    // between stays.
    if (m_Viewport == m_CahcedPort)
        return;
    // Set before ParamsOf, so None and CustomView count as applied too, and the named port used
    // before them can be applied again.
    m_CahcedPort = m_Viewport;
    engine::Trace::Write("viewport", {{"name", ViewPortName(m_Viewport)}});
    ViewPortParams p;
    if (!ParamsOf(m_Viewport, p))
        return;
    targetHRotateEuler.y = p.yaw;
    targetVRotateEuler.x = p.pitch;
    scaleTargetPointPos = p.offset;
    if (p.rotateLerp >= 0.0f)
        rotateLerpT = p.rotateLerp;
    LocalPosLerpT = p.posLerp;
    if (p.lockRotation >= 0)
        m_LockRotation = p.lockRotation == 1;
    if (m_Viewport == ViewPort::GunPlanView) {
        if (engine::Transform* cam = m_RootCamera.Get()) {
            // The tweens must end first, or a running shake would go on writing the node after
            // this reset.
            tween::KillTweensOf(*cam);
            cam->SetLocalPosition(engine::Vec3(0.0f));
            cam->SetLocalRotation(engine::math::Identity());
        }
    }
}

// Leaves m_Viewport and m_CahcedPort alone; a caller that also wants the free view port on record
// requests it through SetViewPort.
void Camerafollow::CustomView(const engine::Vec3& pos, float y, float x, float lerpR, float LerpP) {
    m_LockRotation = false;
    scaleTargetPointPos = pos;
    rotateLerpT = lerpR;
    LocalPosLerpT = LerpP;
    targetHRotateEuler.y = y;
    targetVRotateEuler.x = x;
}

Camerafollow::State Camerafollow::SaveState() const {
    // Filled by position, so the order must match the fields of State; a new field belongs here
    // and in RestoreState as well.
    return {Target,
            m_LockRotation,
            m_Viewport,
            m_CahcedPort,
            targetHRotateEuler,
            targetVRotateEuler,
            scaleTargetPointPos,
            rotateLerpT,
            LocalPosLerpT};
}

// Moves no node: later follow steps ease the rig back. Restoring both port fields keeps
// ChangeViewPort from taking the restored port for a new one.
void Camerafollow::RestoreState(const State& s) {
    Target = s.Target;
    m_LockRotation = s.m_LockRotation;
    m_Viewport = s.m_Viewport;
    m_CahcedPort = s.m_CahcedPort;
    targetHRotateEuler = s.targetHRotateEuler;
    targetVRotateEuler = s.targetVRotateEuler;
    scaleTargetPointPos = s.scaleTargetPointPos;
    rotateLerpT = s.rotateLerpT;
    LocalPosLerpT = s.LocalPosLerpT;
}

void Camerafollow::CameraShake(float duration) {
    engine::Transform* cam = m_RootCamera.Get();
    if (!cam)
        return;
    tween::ShakePosition(*cam, duration, {1.0f, 1.0f, 0.0f}, 10, 90.0f, false, true);
    tween::ShakeRotation(*cam, duration, {1.0f, 3.0f, 1.0f}, 10, 90.0f, true);
}

void Camerafollow::ScaleShake(float Scale) {
    // A Scale of 4 puts the point at depth 1; with LocalPosLerpT at 0.1 the next follow step
    // brings it to 0.925.
    if (engine::Transform* p = EmptyPos.Get())
        p->SetLocalPosition({0.0f, 0.0f, kEmptyPosDepth * Scale});
}

void Camerafollow::LateUpdate() {
    FollowThisFrame();
}

void Camerafollow::FollowThisFrame() {
    // A second step in one frame would cover part of the remaining way again and speed the camera
    // up, so the first caller in a frame does the step.
    if (m_FollowedFrame == engine::Time::frameCount)
        return;
    m_FollowedFrame = engine::Time::frameCount;
    FollowStep();
}

void Camerafollow::FollowStep() {
    // With the debug flag set, a port written straight into m_Viewport takes effect here.
    if (m_DebugViewPort)
        ChangeViewPort();
    engine::Transform* target = Target.Get();
    if (!target)
        return;
    using engine::math::Euler;
    using engine::math::Lerp;
    using engine::math::LerpVec;
    engine::Transform& root = transform();
    // The factor counts per step, not per second: at 0.1, ten steps toward a resting target leave
    // 0.9^10, about 35%, of the distance.
    root.SetPosition(LerpVec(root.position(), target->position(), LocalPosLerpT));
    if (!m_LockRotation)
        root.SetRotation(
            Lerp(root.rotation(), Euler(target->eulerAngles() + targetHRotateEuler), rotateLerpT));
    const engine::Quat pitch = Euler(targetVRotateEuler);
    if (engine::Transform* a = arm.Get())
        a->SetLocalRotation(Lerp(a->localRotation(), pitch, rotateLerpT));
    // EmptyArm takes the same pitch as arm but does not carry the camera.
    if (engine::Transform* a = EmptyArm.Get())
        a->SetLocalRotation(Lerp(a->localRotation(), pitch, rotateLerpT));
    if (engine::Transform* p = cameraPoint.Get())
        p->SetLocalPosition(LerpVec(p->localPosition(), scaleTargetPointPos, LocalPosLerpT));
    if (engine::Transform* p = EmptyPos.Get())
        p->SetLocalPosition(LerpVec(p->localPosition(), {0.0f, 0.0f, kEmptyPosDepth}, LocalPosLerpT));
}

}  // namespace ZorSpace
