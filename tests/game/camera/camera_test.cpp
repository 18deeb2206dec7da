/*
 * Tests the camera rig on a small tree of nodes, calling FollowStep() by hand so that each call is
 * one step of movement. A view port sets the goals and the fractions of the way covered per step;
 * FollowStep() then moves the nodes, and only while there is a target. The trace goes to a string,
 * so the tests can count how many view port changes were written. The last two tests cover the
 * camera anchor and the environment follower, which work without the rig.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/physics/box_collider.h"
#include "game/camera/camera_render_component.h"
#include "game/camera/camerafollow.h"
#include "game/camera/fllow_camera.h"
#include "game/camera/game_view_port.h"
#include "game/flow/game.h"

namespace ZorSpace {
namespace {

using engine::Vec3;

// The rig as the start scene builds it: root, pitch node with camera point, camera and the point in
// front of it, and the second pitch node.
class Rig : public ::testing::Test {
protected:
    // The order of attaching matters: Arm becomes the root's first child and EmptyArm the second,
    // and the rig tells them apart by place, not by name.
    void SetUp() override {
        engine::World& w = engine.world();
        engine::GameObject* root = w.CreateObject("CameraRig");
        engine::GameObject* arm = w.CreateObject("Arm");
        arm->transform().SetParent(&root->transform());
        w.CreateObject("EmptyArm")->transform().SetParent(&root->transform());
        engine::GameObject* point = w.CreateObject("CameraPoint");
        point->transform().SetParent(&arm->transform());
        engine::GameObject* cam = w.CreateObject("RootCamera");
        cam->transform().SetParent(&point->transform());
        w.CreateObject("EmptyPos")->transform().SetParent(&cam->transform());
        rig = root->AddComponent<Camerafollow>();
        target = w.CreateObject("Target");
        engine::Trace::OpenStream(&trace);
    }
    // The trace is reached through static calls and would keep pointing at this fixture's stream,
    // so it is closed before the stream is destroyed.
    void TearDown() override { engine::Trace::Close(); }
    int ViewportLines() const {
        int n = 0;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            n += line.find("\"kind\":\"viewport\"") != std::string::npos;
        return n;
    }

    engine::Engine engine;
    // Points to a component in the engine's world, so it is not deleted here.
    Camerafollow* rig = nullptr;
    engine::GameObject* target = nullptr;
    std::stringstream trace;
};

TEST_F(Rig, FindsItsNodesByChildPosition) {
    EXPECT_EQ(rig->Arm()->gameObject().name(), "Arm");
    EXPECT_EQ(rig->EmptyArmNode()->gameObject().name(), "EmptyArm");
    EXPECT_EQ(rig->CameraPoint()->gameObject().name(), "CameraPoint");
    EXPECT_EQ(rig->RootCamera()->gameObject().name(), "RootCamera");
    EXPECT_EQ(rig->EmptyPosNode()->gameObject().name(), "EmptyPos");
}

TEST_F(Rig, TheSameViewPortTwiceIsWrittenOnce) {
    rig->SetViewPort(ViewPort::GameView);
    EXPECT_FLOAT_EQ(rig->targetHRotateEuler.y, 228.6f);
    EXPECT_FLOAT_EQ(rig->targetVRotateEuler.x, 39.5f);
    EXPECT_EQ(rig->scaleTargetPointPos, Vec3(2.4f, -1.0f, -18.0f));
    // Changes the goals behind the view port's back. If the second GameView were applied and not
    // skipped, it would overwrite the 0.5 and the point (1, 2, 3).
    rig->CustomView({1, 2, 3}, 10.0f, 20.0f, 0.5f, 0.4f);
    rig->SetViewPort(ViewPort::GameView);
    EXPECT_FLOAT_EQ(rig->rotateLerpT, 0.5f);
    EXPECT_EQ(rig->scaleTargetPointPos, Vec3(1, 2, 3));
    EXPECT_EQ(ViewportLines(), 1);
}

TEST_F(Rig, PlanAnimViewKeepsTheRotationFractionAndLocksTheRotation) {
    rig->SetViewPort(ViewPort::GameView);
    rig->SetViewPort(ViewPort::PlanAnimView);
    EXPECT_FLOAT_EQ(rig->rotateLerpT, 0.1f);
    EXPECT_FLOAT_EQ(rig->LocalPosLerpT, 0.01f);
    EXPECT_TRUE(rig->m_LockRotation);
    // Locked: the root follows the target's position but keeps its orientation.
    rig->Target = TransformRef(&target->transform());
    // Both moved and turned by 90 degrees, so a rig that ignored the lock would show a change of
    // rotation.
    target->transform().SetPositionAndRotation({10, 0, 0}, engine::math::Euler(0, 90, 0));
    const engine::Quat before = rig->transform().rotation();
    rig->FollowStep();
    // One step covers a hundredth of the way: from 0 towards 10 gives 0.1.
    EXPECT_NEAR(rig->transform().position().x, 0.1f, 1e-5f);
    EXPECT_LT(engine::math::Angle(before, rig->transform().rotation()), 1e-3f);
}

TEST_F(Rig, TheStartNpcView3OffsetIsScaled) {
    rig->SetViewPort(ViewPort::StartNpcView3);
    EXPECT_NEAR(glm::distance(rig->scaleTargetPointPos, Vec3(0, 0.156f, -3.9f)), 0.0f, 1e-5f);
}

TEST_F(Rig, ARecoilKickSettlesWithinAThousandthAfterThirtyFiveFrames) {
    rig->Target = TransformRef(&target->transform());
    rig->ScaleShake(1.15f);
    // The kick scales the resting distance: 0.25 * 1.15 = 0.2875, which is 0.0375 too far.
    // Shrinking by a tenth per step would leave about 0.0046 after 20 steps and 0.0009 after 35,
    // one on each side of the bound.
    EXPECT_NEAR(rig->EmptyPosNode()->localPosition().z, 0.2875f, 1e-6f);
    for (int i = 0; i < 20; ++i)
        rig->FollowStep();
    EXPECT_GT(std::abs(rig->EmptyPosNode()->localPosition().z - 0.25f), 0.001f);
    // Goes on from the 20 steps already made, for 35 in all.
    for (int i = 20; i < 35; ++i)
        rig->FollowStep();
    EXPECT_LT(std::abs(rig->EmptyPosNode()->localPosition().z - 0.25f), 0.001f);
}

TEST_F(Rig, WithoutATargetNothingMoves) {
    rig->SetViewPort(ViewPort::GunPlanView);  // fractions of 1: would snap at once
    rig->ScaleShake(2.0f);
    for (int i = 0; i < 5; ++i)
        rig->FollowStep();
    EXPECT_EQ(rig->CameraPoint()->localPosition(), Vec3(0.0f));
    // The kick acts at once, 0.25 * 2 = 0.5, but settling back is part of the following and waits
    // for a target.
    EXPECT_FLOAT_EQ(rig->EmptyPosNode()->localPosition().z, 0.5f);
}

TEST_F(Rig, AFractionOfOneSnapsEveryNodeToItsGoal) {
    rig->Target = TransformRef(&target->transform());
    target->transform().SetPositionAndRotation({3, 4, 5}, engine::math::Euler(0, 30, 0));
    rig->SetViewPort(ViewPort::EndView);
    rig->FollowStep();
    EXPECT_LT(glm::distance(rig->transform().position(), Vec3(3, 4, 5)), 1e-5f);
    // The target is turned by 30 degrees and the root ends at 90, so the view port's own turn is
    // added to the target's.
    EXPECT_LT(engine::math::Angle(rig->transform().rotation(), engine::math::Euler(0, 90, 0)), 1e-2f);
    EXPECT_LT(engine::math::Angle(rig->Arm()->localRotation(), engine::math::Euler(11, 0, 0)), 1e-2f);
    EXPECT_LT(glm::distance(rig->CameraPoint()->localPosition(), Vec3(0.88f, 1.9f, -5.17f)), 1e-5f);
}

// Every entry re-applies the trigger's parameters, also when the rig is in the free view port already.
TEST_F(Rig, AViewPortTriggerAppliesItsParametersOnEveryEntry) {
    auto* game = engine.world().CreateObject("Game")->AddComponent<Game>();
    // The trigger is given no rig of its own; it has to find it through the game object.
    game->Camerafollow = engine::Ref<Camerafollow>(rig);
    engine::GameObject* volume = engine.world().CreateObject("Turn");
    auto* port = volume->AddComponent<GameViewPort>();
    port->m_TargetPoint = {1, 2, -9};
    port->m_RotationX = 30;
    port->m_RotationY = 45;
    port->m_RotationLerp = 0.2f;
    port->m_PositionLerp = 0.3f;
    // Any collider will do as the one entering: the trigger is called directly, without a physics
    // step.
    auto* mover = engine.world().CreateObject("Group")->AddComponent<engine::BoxCollider>();
    port->OnTriggerEnter(*mover);
    EXPECT_EQ(rig->m_CahcedPort, ViewPort::CustomView);
    EXPECT_EQ(rig->scaleTargetPointPos, Vec3(1, 2, -9));
    // Wipes the values while the rig stays in CustomView. A trigger that skipped an unchanged view
    // port, as SetViewPort() does, would leave the zeros.
    rig->CustomView({0, 0, 0}, 0, 0, 1, 1);
    port->OnTriggerEnter(*mover);
    EXPECT_FLOAT_EQ(rig->targetVRotateEuler.x, 30.0f);
    EXPECT_FLOAT_EQ(rig->targetHRotateEuler.y, 45.0f);
    EXPECT_FLOAT_EQ(rig->rotateLerpT, 0.2f);
    EXPECT_FLOAT_EQ(rig->LocalPosLerpT, 0.3f);
    EXPECT_FALSE(rig->m_LockRotation);
    // Two entries but one line: the parameters are applied again, while the trace records only a
    // change of view port.
    EXPECT_EQ(ViewportLines(), 1);
}

// What the desk view changes is put back exactly, without a view port being applied again.
TEST_F(Rig, ASavedStateComesBackAsItWas) {
    rig->Target = TransformRef(&target->transform());
    rig->SetViewPort(ViewPort::StartNpcView1);
    const auto saved = rig->SaveState();
    rig->Target = TransformRef();
    // Picked because it changes what must come back: it locks the rotation and sets another
    // position fraction.
    rig->SetViewPort(ViewPort::PlanAnimView);
    rig->RestoreState(saved);
    EXPECT_EQ(rig->Target.Get(), &target->transform());
    EXPECT_EQ(rig->m_CahcedPort, ViewPort::StartNpcView1);
    EXPECT_FALSE(rig->m_LockRotation);
    EXPECT_FLOAT_EQ(rig->LocalPosLerpT, 1.0f);
    EXPECT_EQ(rig->scaleTargetPointPos, Vec3(0, 0.1f, -4.5f));
    // One line for each SetViewPort() call above; the restore must add none.
    EXPECT_EQ(ViewportLines(), 2);
}

TEST(CameraAnchor, MidwayBetweenGroupAndMonsterFacingTheGroup) {
    engine::Engine engine;
    engine::World& w = engine.world();
    auto& anchor = w.CreateObject("CameraRender")->transform();
    auto& group = w.CreateObject("NpcRoot")->transform();
    auto& monster = w.CreateObject("Monster")->transform();
    group.SetPositionAndRotation({0, 0, 10}, engine::math::Euler(0, 45, 0));
    CameraRenderComponent::PlaceAnchor(anchor, group, &monster);
    // Halfway between the group at z = 10 and the monster, left at the origin, is z = 5. From
    // there the group lies towards positive z, whatever its own 45 degree turn.
    EXPECT_LT(glm::distance(anchor.position(), Vec3(0, 0, 5)), 1e-5f);
    EXPECT_LT(glm::distance(anchor.forward(), Vec3(0, 0, 1)), 1e-5f);
    // No leading monster: on the group, with its rotation.
    CameraRenderComponent::PlaceAnchor(anchor, group, nullptr);
    EXPECT_LT(glm::distance(anchor.position(), Vec3(0, 0, 10)), 1e-5f);
    EXPECT_LT(engine::math::Angle(anchor.rotation(), group.rotation()), 1e-2f);
}

TEST(EnvironmentFollower, SettlesAtAnEleventhOfTheCamerasPlace) {
    engine::Engine engine;
    engine::World& w = engine.world();
    auto* cam = w.CreateObject("RootCamera");
    cam->transform().SetPosition({110, 7, -22});
    auto* env = w.CreateObject("Env");
    env->transform().SetPosition({0, 3, 0});
    auto* follow = env->AddComponent<FllowCamera>();
    follow->Target = TransformRef(&cam->transform());
    // Each step covers only a part of the way, so the place is checked after enough of them to
    // settle.
    for (int i = 0; i < 60; ++i)
        follow->FollowStep();
    // 110 / 11 = 10 and -22 / 11 = -2. The height is not followed: it stays at 3 although the
    // camera is at 7.
    EXPECT_NEAR(env->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(env->transform().position().z, -2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(env->transform().position().y, 3.0f);
}

}  // namespace
}  // namespace ZorSpace
