#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::PhysicsTest;

using Triggers = PhysicsTest;

TEST_F(Triggers, EnterOncePerOverlapAndAgainAfterLeaving) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    BoxCollider* mover = Box("Mover", {10, 0, 0});
    Log(volume);
    Log(mover);
    Step();
    EXPECT_THAT(log, IsEmpty());

    mover->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover", "Mover:Volume"));
    log.clear();

    for (float x : {-0.5f, 0.0f, 0.8f}) {
        mover->transform().SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_THAT(log, IsEmpty()) << "no second call while the overlap lasts";

    mover->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_THAT(log, IsEmpty()) << "leaving sends nothing";
    mover->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover", "Mover:Volume"));
}

// Pairs whose colliders both stand still are not tested again each step, but keep their state: a
// move of either side, a layer change or a newcomer starts or ends them as before.
TEST_F(Triggers, PairsOfStillCollidersKeepTheirState) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    BoxCollider* wall = Box("Wall", {0.5f, 0, 0});
    Log(volume);
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Wall"));
    log.clear();
    Step(5);
    EXPECT_THAT(log, IsEmpty());

    // Two movers for one still trigger: the search goes out from the trigger instead.
    BoxCollider* mover = Mover("Mover", {10, 0, 0});
    BoxCollider* other = Mover("Other", {12, 0, 0});
    Step();
    mover->transform().SetPosition({-0.5f, 0, 0});
    other->transform().SetPosition({0, 0.5f, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover", "Volume:Other")) << "the still wall is not entered again";
    log.clear();

    volume->transform().SetPosition({0.2f, 0, 0});  // the trigger moves, both stay inside
    Step();
    EXPECT_THAT(log, IsEmpty());
    wall->transform().SetPosition({10, 0, 0});
    Step(2);
    wall->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Wall")) << "the wall left and came back";
    log.clear();

    CollisionMatrix::SetCollides(0, 12, false);
    wall->gameObject()->SetLayer(12);
    Step(2);
    wall->gameObject()->SetLayer(0);
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Wall")) << "apart on a layer that does not meet, then back";
    log.clear();

    mover->transform().SetPosition({30, 0, 0});
    Step(2);
    volume->transform().SetPosition({30, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover")) << "the trigger went to the mover";
}

// With more movers than still triggers the search goes out from the still triggers, into the layers
// that hold a mover only: a lone mover on a layer of its own, and one that changed layer where it
// stood, are still found, and what stood on a layer others moved on keeps its state.
// A trigger whose shape changes where it stands searches with its new box: grown in place over a
// still wall it meets it, and put back small and grown again it meets it anew.
TEST_F(Triggers, ATriggerGrownInPlaceMeetsWhatItNowReaches) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(1.0f), true);
    Box("Wall", {2.0f, 0, 0});
    Log(volume);
    Step(2);
    EXPECT_THAT(log, IsEmpty());
    volume->SetSize(Vec3(4.0f));
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Wall"));
    log.clear();
    volume->SetSize(Vec3(1.0f));
    Step();
    volume->SetSize(Vec3(4.0f));
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Wall"));
}

TEST_F(Triggers, StillTriggersFindMoversOnEveryLayer) {
    CollisionMatrix::SetCollides(0, 10, false);
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    BoxCollider* post = Box("Post", {0.5f, 0, 0}, Vec3(1.0f), false, 8);
    BoxCollider* rock = Box("Rock", {10, 0, 0}, Vec3(1.0f), false, 9);
    BoxCollider* sign = Box("Sign", {-0.5f, 0, 0}, Vec3(1.0f), false, 10);
    std::vector<BoxCollider*> walkers;
    for (int i = 0; i < 3; ++i) {
        walkers.push_back(Mover("Walker" + std::to_string(i), {20.0f + 3.0f * static_cast<float>(i), 0, 0}));
        walkers.back()->gameObject()->SetLayer(8);
    }
    Log(volume);
    auto walk = [&] {
        for (BoxCollider* w : walkers)
            w->transform().SetPosition(w->transform().position() + Vec3(0, 0, 0.1f));
    };
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Post"));
    log.clear();

    walk();
    rock->transform().SetPosition({0, 0.5f, 0});  // the only mover on its layer
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Rock")) << "the post, on the walkers' layer, is not entered again";
    log.clear();

    walk();
    sign->gameObject()->SetLayer(11);  // now on a layer the volume meets, where it stood
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Sign"));
    log.clear();

    walk();
    post->transform().SetPosition({10, 0, 0});
    Step();
    walk();
    post->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Post")) << "the post left and came back among the walkers";
}

// Turned boxes whose bounding boxes meet: apart, just touching (within Bullet's margin) and deep.
TEST_F(Triggers, TurnedBoxesMeetOnlyWhenTheyTouch) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    volume->transform().SetRotation(math::Euler(0, 45, 0));
    Log(volume);
    // Face to face along the diagonal: the gap is (distance - 2) with the centres d * sqrt(2) apart.
    auto at = [](float gap) { return Vec3(1, 0, 1) * ((2.0f + gap) / std::sqrt(2.0f)); };
    BoxCollider* box = Mover("Box", at(0.12f), Vec3(2.0f));
    box->transform().SetRotation(math::Euler(0, 45, 0));
    Step();
    EXPECT_THAT(log, IsEmpty()) << "bounding boxes meet, the boxes do not";
    for (float gap : {-0.02f, -0.3f}) {
        box->transform().SetPosition(at(0.12f) + Vec3(0, 10, 0));
        Step();
        box->transform().SetPosition(at(gap));
        Step();
        EXPECT_THAT(log, ElementsAre("Volume:Box")) << gap;
        log.clear();
    }
}

TEST_F(Triggers, TwoTriggersEnteredInTheSameStep) {
    Log(Box("A", {-1.5f, 0, 0}, Vec3(2.0f), true));
    Log(Box("B", {1.5f, 0, 0}, Vec3(2.0f), true));
    BoxCollider* mover = Box("Mover", {0, 10, 0}, Vec3(4.0f, 1.0f, 1.0f));
    Log(mover);
    Step();
    mover->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("A:Mover", "Mover:A", "B:Mover", "Mover:B"));
}

// A monster's arm: a collider under a kinematic body swung into a trigger by turning its parent.
TEST_F(Triggers, KinematicColliderMovedIntoATriggerByItsTransform) {
    GameObject* monster = Object("Monster", {0, 0, 0});
    monster->AddComponent<Rigidbody>()->SetKinematic(true);
    Log(monster->transform().gameObject().AddComponent<BoxCollider>());
    BoxCollider* arm = Box("Arm", {0, 0, 3});
    arm->transform().SetParent(&monster->transform());
    Log(arm);
    Log(Box("Survivor", {3, 0, 0}, Vec3(1.0f), true));
    Step();
    EXPECT_THAT(log, IsEmpty());

    monster->transform().SetRotation(math::Euler(0, 90, 0));
    Step();
    // The arm's object and the body's object both hear of it.
    EXPECT_THAT(log, ElementsAre("Survivor:Arm", "Arm:Survivor", "Monster:Survivor"));
}

// Parts of one body do not trigger each other; which body a collider belongs to follows every
// reparenting above it, also of an ancestor, and bodies coming and going.
TEST_F(Triggers, ABodysPartsMeetOnceAnAncestorLeavesTheBody) {
    GameObject* monster = Object("Monster", {0, 0, 0});
    monster->AddComponent<Rigidbody>()->SetKinematic(true);
    BoxCollider* sensor = Box("Sensor", {0, 0, 0}, Vec3(1.0f), true);
    sensor->transform().SetParent(&monster->transform());
    GameObject* arm = Object("Arm", {0, 0, 0});
    arm->transform().SetParent(&monster->transform());
    BoxCollider* hand = Box("Hand", {0.5f, 0, 0});
    hand->transform().SetParent(&arm->transform());
    Log(sensor);
    Step(2);
    EXPECT_THAT(log, IsEmpty()) << "one body";

    arm->transform().SetParent(&Object("Ground", {0, 0, 0})->transform());
    Step();
    EXPECT_THAT(log, ElementsAre("Sensor:Hand")) << "the hand stands alone now";
    log.clear();

    arm->transform().SetParent(&monster->transform());
    Step();
    hand->transform().SetPosition({0.6f, 0, 0});
    Step();
    auto* own = arm->AddComponent<Rigidbody>();
    own->SetKinematic(true);
    Step();
    EXPECT_THAT(log, ElementsAre("Sensor:Hand")) << "back in the body, then on a body of its own";
    log.clear();
    own->SetEnabled(false);
    hand->transform().SetPosition({10, 0, 0});
    Step();
    hand->transform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_THAT(log, IsEmpty()) << "its own body gone, the hand is the monster's again";
}

TEST_F(Triggers, TriggerOnAChildOfADynamicBody) {
    GameObject* body = Object("Body", {0, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Log(rb);
    BoxCollider* sensor = Box("Sensor", {0, 0, 0}, Vec3(1.0f), true);
    sensor->transform().SetParent(&body->transform());
    Log(sensor);
    Log(Box("Crate", {1.6f, 0, 0}, Vec3(0.5f)));
    Step();
    EXPECT_THAT(log, IsEmpty());
    rb->SetVelocity({50, 0, 0});
    Step();
    // The step carries the sensor 1 unit into the crate; the contact counts in that same step.
    EXPECT_NEAR(sensor->transform().position().x, 1.0f, 1e-4f);
    EXPECT_THAT(log, ElementsAre("Sensor:Crate", "Body:Crate", "Crate:Sensor"));
    Step(10);  // on through the crate: a trigger pushes nothing
    EXPECT_EQ(log.size(), 3u);
    EXPECT_GT(sensor->transform().position().x, 10.0f);
}

TEST_F(Triggers, StaticTriggerSensesAFallingBody) {
    GameObject* ball = Object("Ball", {0, 3, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Log(ball->GetComponent<Rigidbody>());
    Log(Box("Zone", {0, 1.5f, 0}, Vec3(2.0f, 0.5f, 2.0f), true));
    Step(60);
    EXPECT_THAT(log, ElementsAre("Zone:Ball", "Ball:Zone"));
}

TEST_F(Triggers, BothCollidersMustBeEnabledAndActive) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    BoxCollider* mover = Box("Mover", {10, 0, 0});
    Log(volume);
    Step();

    volume->SetEnabled(false);
    mover->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_THAT(log, IsEmpty());
    volume->SetEnabled(true);
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover")) << "enabled inside it, it meets the mover anew";

    log.clear();
    mover->gameObject()->SetActive(false);
    Step();
    mover->gameObject()->SetActive(true);
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Mover")) << "leaving by deactivation counts as leaving";
}

TEST_F(Triggers, TheLayerMatrixAndSharedBodiesKeepPairsApart) {
    constexpr int kNpc = 10, kMonster = 9;
    CollisionMatrix::SetCollides(kNpc, kNpc, false);
    Log(Box("Npc", {0, 0, 0}, Vec3(2.0f), true, kNpc));
    BoxCollider* other = Box("Other", {0, 0, 0}, Vec3(1.0f), false, kNpc);
    Step();
    EXPECT_THAT(log, IsEmpty());
    other->gameObject()->SetLayer(kMonster);
    Step();
    EXPECT_THAT(log, ElementsAre("Npc:Other"));

    // Colliders of one body, or of one object without a body, never trigger each other.
    log.clear();
    GameObject* body = Object("Body", {20, 0, 0});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    Log(body->AddComponent<BoxCollider>());
    BoxCollider* part = Box("Part", {20, 0, 0}, Vec3(1.0f), true);
    part->transform().SetParent(&body->transform());
    GameObject* lone = Object("Lone", {40, 0, 0});
    lone->AddComponent<BoxCollider>();
    lone->AddComponent<SphereCollider>()->SetTrigger(true);
    Log(lone->GetComponent<SphereCollider>());
    Step();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Triggers, ATriggerMeetsWhatStoodOnLayersNoTriggerMetBefore) {
    // A trigger searches only the layers its row meets: one that changes layer, or joins on a new
    // one, meets what stood or moved on layers no trigger met before.
    constexpr int kNpc = 10, kMonster = 9, kUi = 5;
    for (int layer = 0; layer < 32; ++layer)
        CollisionMatrix::SetCollides(kNpc, layer, layer == kMonster);
    BoxCollider* volume = Box("Npc", {0, 0, 0}, Vec3(2.0f), true, kNpc);
    Log(volume);
    BoxCollider* rock = Box("Rock", {10, 0, 0}, Vec3(1.0f), false, kUi);
    Step();
    rock->transform().SetPosition({0.5f, 0, 0});  // moves in while no trigger meets its layer
    Step();
    EXPECT_THAT(log, IsEmpty());
    volume->gameObject()->SetLayer(0);
    Step();
    EXPECT_THAT(log, ElementsAre("Npc:Rock"));
    log.clear();
    GameObject* late = Object("Late", {0.5f, 0, 0});
    late->SetLayer(kUi);
    late->AddComponent<BoxCollider>()->SetTrigger(true);
    Log(late->GetComponent<BoxCollider>());
    Step();
    EXPECT_THAT(log, ElementsAre("Npc:Late", "Late:Npc", "Late:Rock")) << "a trigger joining on a new layer";
}

TEST_F(Triggers, CollidersAddedAtRunTimeTakePartFromTheNextStep) {
    Log(Box("Volume", {0, 0, 0}, Vec3(2.0f), true));
    GameObject* late = Object("Late", {0, 0, 0});
    Step();
    late->AddComponent<BoxCollider>();
    EXPECT_THAT(log, IsEmpty());
    Step();
    EXPECT_THAT(log, ElementsAre("Volume:Late")) << "a static collider placed in a trigger meets it";
}

struct Destroyer : Component {
    void OnTriggerEnter(Collider& other) override { world().Destroy(other.gameObject()); }
};

struct Hider : Component {
    void OnTriggerEnter(Collider&) override { gameObject()->SetActive(false); }
};

TEST_F(Triggers, CallbacksMayDestroyAndDeactivateObjects) {
    BoxCollider* volume = Box("Volume", {0, 0, 0}, Vec3(2.0f), true);
    volume->gameObject()->AddComponent<Destroyer>();
    Log(volume);
    Log(Box("First", {0.5f, 0, 0}));
    Log(Box("Second", {-0.5f, 0, 0}));
    Step();
    // Each mover is destroyed by the volume's call, so its own side hears nothing.
    EXPECT_THAT(log, ElementsAre("Volume:First", "Volume:Second"));
    EXPECT_EQ(physics.colliderCount(), 1u);
    Step(3);
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    BoxCollider* pickup = Box("Pickup", {10, 0, 0}, Vec3(1.0f), true);
    pickup->gameObject()->AddComponent<Hider>();
    Log(pickup);
    Log(Box("Group", {10, 0, 0}));
    Step();
    // The pickup hides itself in its first call: its later components hear nothing, the group does.
    EXPECT_THAT(log, ElementsAre("Group:Pickup"));
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace engine
