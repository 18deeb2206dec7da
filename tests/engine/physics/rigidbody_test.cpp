/*
 * Steps a simulated world and checks how a rigidbody's velocity and its object's transform affect
 * each other, for dynamic and kinematic bodies alike. The tests share one pattern: build objects,
 * change a body, collider, transform or the layer matrix, call Step, then read the result back
 * from the transform or the body. Expected values are worked out by hand from a step of 0.02 s, so
 * 50 steps are one second. Changes made between two steps show their effect only after the next
 * Step.
 */
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using testing_support::PhysicsTest;

using Bodies = PhysicsTest;

// A monster part's death: it leaves the monster, turns dynamic and takes one force, all in one frame.
TEST_F(Bodies, APartThrownByAForceRisesAndLeaves) {
    GameObject* monster = Object("Monster", {0, 2, 0});
    GameObject* part = Object("Monster_2", {0, 2, 0});
    part->transform().SetParent(&monster->transform());
    auto* rb = part->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    auto* hull = part->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    MeshData cube;
    // The three low bits of i choose the sign on x, y and z, which yields all eight corners of a
    // cube with sides of 0.4. For example, i = 5 gives (0.2, -0.2, 0.2).
    for (int i = 0; i < 8; ++i)
        cube.vertices.push_back(Vec3(i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f));
    hull->SetMesh(cube);
    Step(5);
    EXPECT_EQ(part->transform().position(), Vec3(0, 2, 0)) << "kinematic: it stays where its transform is";

    part->transform().SetParent(&world.CreateObject("Dropped")->transform());
    // This has to come before AddForce: a kinematic body takes no speed from a force, as the force
    // mode test below checks.
    rb->SetKinematic(false);
    rb->AddForce(Vec3(200, 200, 200));
    Step();
    // Force mode: 200 N over one 0.02 s step on 1 kg is 4 m/s, gravity takes its step's share.
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 4.0f - 9.81f * 0.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 4.0f, 1e-3f);

    // The peak falls between the start and the end of the flight, so it is tracked after every
    // step. Leaving at about 3.8 m/s, the part climbs for some 0.4 s of the 1.2 s loop and is well
    // below its start when the loop ends.
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, part->transform().position().y);
    }
    const Vec3 p = part->transform().position();
    EXPECT_GT(top, 2.7f) << "it rises about 0.8 above where it was";
    EXPECT_LT(p.y, top - 0.5f) << "and falls again";
    // Nothing slows the part sideways: 61 steps of 0.02 s at 4 m/s carry it about 4.9 units.
    EXPECT_GT(p.x, 4.0f);
    EXPECT_GT(p.z, 4.0f);
}

TEST_F(Bodies, FallsAndRestsOnGroundItsLayerCollidesWith) {
    constexpr int kPart = 9;
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, so a ball of radius 0.5 rests
    // with its centre at 0.5.
    Box("Ground", {0, -0.5f, 0}, Vec3(10, 1, 10));
    GameObject* ball = Object("Ball", {0, 3, 0}, kPart);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    // The ball has lain still for about two seconds by now, so the matrix change must also reach a
    // body that may be asleep.
    CollisionMatrix::SetCollides(kPart, 0, false);
    Step(50);
    EXPECT_LT(ball->transform().position().y, -1.0f) << "a layer pair that does not collide lets it through";
}

TEST_F(Bodies, AKinematicColliderPushesADynamicBody) {
    GameObject* ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    BoxCollider* paddle = Mover("Paddle", {-3, 0, 0});
    // Forty moves of 0.1 take the paddle's centre from -3 to 1, so a ball still ahead of it must
    // end beyond 1.
    for (int i = 0; i < 40; ++i) {
        paddle->transform().Translate({0.1f, 0, 0});
        Step();
    }
    // A transform move is a jump with no speed: the ball is pushed out of the way, not batted.
    EXPECT_GT(ball->transform().position().x, 1.0f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().x, 10.0f);
}

TEST_F(Bodies, ForceModesGravityAndKinematicBodies) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity along x after one step of a force of 10 along x
    };
    // A mass of 2 rather than 1 separates the modes that divide by mass from those that do not:
    // the four results are 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        GameObject* go = Object("Body", {0, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_EQ(rb->velocity().y, 0.0f) << "no gravity";
        world.DestroyImmediate(go);
    }

    GameObject* go = Object("Kinematic", {0, 5, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    // Gravity is left on here as well, so the unchanged height shows that neither it nor the force
    // moves a kinematic body.
    rb->AddForce(Vec3(0, 1000, 0));
    Step(10);
    EXPECT_EQ(go->transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(rb->velocity(), Vec3(0.0f));
}

TEST_F(Bodies, CodeThatMovesADynamicBodyTeleportsIt) {
    GameObject* go = Object("Body", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step(10);
    EXPECT_NEAR(go->transform().position().x, 0.2f, 1e-4f);
    // The body must take over this position instead of writing its own 0.2 back, and it keeps its
    // speed: one more step at 1 m/s gives 5.02.
    go->transform().SetPosition({5, 5, 5});
    Step();
    EXPECT_NEAR(go->transform().position().x, 5.02f, 1e-4f);
    EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-4f);
}

// A body at rest sleeps (its pose is no longer written back, so its transform's version stands
// still) and wakes for whatever would move it. Each case has its own ground, far from the others.
TEST_F(Bodies, ARestingBodySleepsAndWakesWhenSomethingWouldMoveIt) {
    struct Scene {
        BoxCollider* ground;
        BoxCollider* pusher;
        Rigidbody* body;
        float x;
    };
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; whatever they
        // change comes in through the Scene.
        void (*wake)(Scene&);
        Vec3 moved;  // the least the body moves in the second after, per axis (0: not looked at)
    } cases[] = {
        {"ground gone", [](Scene& s) { s.ground->SetEnabled(false); }, {0, 2, 0}},
        {"ground lowered",
         [](Scene& s) {
             // The ground's top drops from 0 to -2, a fall of about 0.64 s, so the crate is down
             // well within the second allowed.
             s.ground->transform().SetPosition({s.x, -2.5f, 0});
         },
         {0, 1, 0}},
        {"ground on a layer it does not collide with",
         [](Scene& s) { s.ground->gameObject()->SetLayer(9); },
         {0, 2, 0}},
        {"a kinematic box moved into it",
         [](Scene& s) {
             s.pusher->transform().SetPosition({s.x - 0.6f, 0.5f, 0});
         },
         {0.2f, 0, 0}},
        {"a force",
         [](Scene& s) {
             // On 1 kg for one step, 300 N gives 6 m/s along z.
             s.body->AddForce({0, 0, 300});
         },
         {0, 0, 1}},
        {"a velocity",
         [](Scene& s) {
             s.body->SetVelocity({3, 0, 0});
         },
         {1, 0, 0}},
    };
    // Set before any scene exists, so that in the layer case the ground's move to layer 9 is the
    // only change that can wake the crate.
    CollisionMatrix::SetCollides(0, 9, false);
    std::vector<Scene> scenes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Grounds 20 wide at a spacing of 50 leave gaps of 30, so waking one crate cannot disturb
        // its neighbour.
        const float x = 50.0f * static_cast<float>(i);
        GameObject* crate = Object("Crate", {x, 1.5f, 0});
        auto* body = crate->AddComponent<Rigidbody>();
        crate->AddComponent<BoxCollider>();
        scenes.push_back(
            {Box("Ground", {x, -0.5f, 0}, Vec3(20, 1, 20)), Mover("Pusher", {x - 5, 0.5f, 0}), body, x});
    }
    Step(250);  // they land, settle and fall asleep after half a second at rest
    std::vector<std::uint32_t> versions;
    std::vector<Vec3> rest;
    for (const Scene& s : scenes) {
        versions.push_back(s.body->transform().version());
        rest.push_back(s.body->transform().position());
    }
    Step(10);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(scenes[i].body->transform().version(), versions[i]) << "asleep";
        EXPECT_NEAR(rest[i].y, 0.5f, 0.02f);
        // No step runs inside this loop, so every scene is woken before the same 50 steps that
        // follow.
        cases[i].wake(scenes[i]);
    }
    Step(50);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Absolute distances let one positive threshold serve both a fall and a push.
        const Vec3 d = glm::abs(scenes[i].body->transform().position() - rest[i]);
        for (int axis = 0; axis < 3; ++axis) {
            if (cases[i].moved[axis] > 0) {
                EXPECT_GT(d[axis], cases[i].moved[axis]) << "axis " << axis;
            }
        }
    }
}

}  // namespace
}  // namespace engine
