// The quick sphere and capsule against hull answers, held against Bullet's own narrow phase.

#include "engine/physics/rounded_touch.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/physics/hull_shape.h"

namespace engine::detail {
namespace {

// Touching as the trigger search counts it: a contact point at no distance or less.
struct Probe : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0f)
            touching = true;
        return 0.0f;
    }
    bool touching = false;
};

class RoundedTouch : public ::testing::Test {
protected:
    // A wedge: a box's corners with one edge pulled in, so no face lines up with an axis.
    static constexpr btScalar kCorners[] = {-1,    -0.5f, -0.5f, 1,     -0.5f, -0.5f, -1,   0.5f,
                                            -0.5f, 0.2f,  0.5f,  -0.5f, -1,    -0.5f, 0.5f, 1,
                                            -0.5f, 0.5f,  -1,    0.5f,  0.5f,  0.2f,  0.5f, 0.5f};

    RoundedTouch() : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        hull.setMargin(0.04f);
        hullObject.setCollisionShape(&hull);
        sphereObject.setCollisionShape(&sphere);
        capsuleObject.setCollisionShape(&capsule);
    }

    bool Narrow(btCollisionObject& x, btCollisionObject& y) {
        Probe probe;
        world.contactPairTest(&x, &y, probe);
        return probe.touching;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    HullShape hull{kCorners, 8, 3 * sizeof(btScalar)};  // the game's own hull shape
    btSphereShape sphere{0.3f};
    btCapsuleShape capsule{0.25f, 1.0f};
    btCollisionObject hullObject, sphereObject, capsuleObject;
};

TEST_F(RoundedTouch, SphereAtTheFaceAnswersAsTheNarrowPhase) {
    // The hull's bottom face is at y = -0.5, grown by its margin; the sphere's centre below it.
    const btScalar reach = 0.3f + 0.04f;
    struct Case {
        const char* name;
        btScalar below;  // centre's distance under the face
        QuickTouch expected;
    };
    const Case cases[] = {
        {"deep in", 0.1f, QuickTouch::Overlap},
        {"well into the margin", reach - 0.01f, QuickTouch::Overlap},
        {"touching", reach - 1e-4f, QuickTouch::Unsure},
        {"just apart", reach + 1e-4f, QuickTouch::Unsure},
        {"apart by two bands", reach + 2 * kTouchBand, QuickTouch::Apart},
        {"apart", reach + 0.2f, QuickTouch::Apart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sphereObject.getWorldTransform().setOrigin(btVector3(-0.9f, -0.5f - c.below, 0.4f));
        const QuickTouch quick = QuickRoundedHullTest(sphereObject, hullObject);
        EXPECT_EQ(quick, c.expected);
        EXPECT_EQ(QuickRoundedHullTest(hullObject, sphereObject), quick);
        if (quick != QuickTouch::Unsure) {
            EXPECT_EQ(quick == QuickTouch::Overlap, Narrow(sphereObject, hullObject));
        }
    }
    // The narrow phase itself puts the edge of touching inside the band.
    sphereObject.getWorldTransform().setOrigin(btVector3(-0.9f, -0.5f - (reach - 1e-4f), 0.4f));
    EXPECT_TRUE(Narrow(sphereObject, hullObject));
    sphereObject.getWorldTransform().setOrigin(btVector3(-0.9f, -0.5f - (reach + 1e-4f), 0.4f));
    EXPECT_FALSE(Narrow(sphereObject, hullObject));
}

TEST_F(RoundedTouch, OtherShapesAreLeftToTheNarrowPhase) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject boxObject;
    boxObject.setCollisionShape(&box);
    EXPECT_EQ(QuickRoundedHullTest(sphereObject, boxObject), QuickTouch::Unsure);
    EXPECT_EQ(QuickRoundedHullTest(boxObject, hullObject), QuickTouch::Unsure);
    EXPECT_EQ(QuickRoundedHullTest(sphereObject, capsuleObject), QuickTouch::Unsure);
}

TEST_F(RoundedTouch, ScatteredPosesAgreeWithTheNarrowPhase) {
    // Spheres and capsules in random poses in and around a turned, scaled hull far from the origin;
    // every sure answer must be the narrow phase's.
    std::mt19937 random(7);
    std::uniform_real_distribution<btScalar> unit(-1.0f, 1.0f);
    auto turn = [&] {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random) + 1.5f);
        return q.normalized();
    };
    hull.setLocalScaling(btVector3(1.5f, 0.8f, 1.2f));
    hullObject.setWorldTransform(btTransform(turn(), btVector3(40.0f, 2.0f, -300.0f)));
    int decided[2][2] = {};
    int unsure[2] = {};
    for (int i = 0; i < 4000; ++i) {
        btCollisionObject& round = i % 2 ? capsuleObject : sphereObject;
        const btVector3 offset(unit(random) * 2.4f, unit(random) * 1.6f, unit(random) * 2.0f);
        round.setWorldTransform(btTransform(turn(), hullObject.getWorldTransform().getOrigin() + offset));
        const QuickTouch quick = QuickRoundedHullTest(round, hullObject);
        if (quick == QuickTouch::Unsure) {
            ++unsure[i % 2];
            continue;
        }
        const bool overlap = quick == QuickTouch::Overlap;
        ASSERT_EQ(overlap, Narrow(round, hullObject)) << (i % 2 ? "capsule" : "sphere") << " case " << i;
        ++decided[i % 2][overlap ? 1 : 0];
    }
    // Nearly every pose is sure, either way, for both shapes (about one in eight of them touch).
    for (int shape = 0; shape < 2; ++shape) {
        EXPECT_GT(decided[shape][0], 1200);
        EXPECT_GT(decided[shape][1], 150);
        EXPECT_LT(unsure[shape], 100);
    }
}

}  // namespace
}  // namespace engine::detail
