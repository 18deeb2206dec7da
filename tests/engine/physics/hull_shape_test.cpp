// The game's hull shape against Bullet's own hull of the same points: every answer the contact and
// ray code asks of it, bit for bit.

#include "engine/physics/hull_shape.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine::detail {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

std::string Text(const btVector3& v) {
    return std::to_string(v.x()) + " " + std::to_string(v.y()) + " " + std::to_string(v.z());
}

struct PointSet {
    const char* name;
    std::vector<btVector3> points;
};

std::vector<PointSet> PointSets() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto scattered = [&](int n) {
        std::vector<btVector3> p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(0.4f * u(rng), 0.9f * u(rng) + 0.2f, 0.25f * u(rng));
        return p;
    };
    // A cube's corners: along an axis four points reach equally far, and the first must win, also
    // across the lanes of a group and from one group to the next.
    std::vector<btVector3> cube;
    for (int i = 0; i < 8; ++i)
        cube.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    std::vector<btVector3> cubeTwice = cube;
    cubeTwice.insert(cubeTwice.end(), cube.begin(), cube.end());
    std::vector<btVector3> cubeFourTimes = cubeTwice;  // 32 points: every group holds the ties
    cubeFourTimes.insert(cubeFourTimes.end(), cubeTwice.begin(), cubeTwice.end());
    cubeTwice.push_back(btVector3(0.1f, 0.1f, 0.1f));
    // Thirty points with the last the farthest along many directions.
    std::vector<btVector3> lastFar = scattered(29);
    lastFar.push_back(btVector3(-3, 3, -3));
    // The first point the farthest along many directions, with a count that leaves lanes to fill up.
    std::vector<btVector3> firstFar = scattered(6);
    firstFar.insert(firstFar.begin(), btVector3(3, 3, 3));
    // Signed zeros reach -0 and +0, equal as Bullet compares them.
    const std::vector<btVector3> zeros = {
        {-0.0f, 1, 0}, {0, 1, -0.0f}, {0, -1, 0}, {-0.0f, -0.0f, 1}, {1, 0, 0}};
    return {{"one point", {btVector3(0.3f, -0.2f, 0.7f)}},
            {"five scattered", scattered(5)},
            {"a cube", cube},
            {"the cube twice and a point", cubeTwice},
            {"the cube four times", cubeFourTimes},
            {"the last farthest of thirty", lastFar},
            {"the first farthest", firstFar},
            {"signed zeros", zeros},
            {"thirty-one scattered", scattered(31)},
            {"thirty-two scattered", scattered(32)},
            {"forty scattered", scattered(40)}};
}

std::vector<btVector3> Directions() {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<btVector3> dirs = {
        {1, 0, 0},   {-1, 0, 0},   {0, 1, 0},     {0, -1, 0},      {0, 0, 1},      {0, 0, -1},
        {1, 1, 1},   {-1, 1, -1},  {-0.0f, 0, 0}, {0, 0, 0},       {1e-30f, 0, 0}, {3e38f, 3e38f, 3e38f},
        {inf, 0, 0}, {-inf, 1, 0}, {nan, 0, 0},   {nan, nan, nan}, {0.5f, nan, 1}};
    for (int i = 0; i < 400; ++i)
        dirs.emplace_back(u(rng), u(rng), u(rng));
    return dirs;
}

// Each case twice: searched with AVX (where the machine has it) and with SSE2.
std::vector<std::pair<bool, PointSet>> WithAndWithoutAvx(const std::vector<PointSet>& sets) {
    std::vector<std::pair<bool, PointSet>> both;
    for (bool avx : {true, false}) {
        for (const PointSet& set : sets)
            both.emplace_back(avx, set);
    }
    return both;
}

TEST(HullShapeTest, AnswersAsBulletsHullBitForBit) {
    const btVector3 scalings[] = {{1, 1, 1}, {2.5f, 0.75f, 1.3f}, {1e-4f, 1e-4f, 3.0f}};
    for (const auto& [avx, set] : WithAndWithoutAvx(PointSets())) {
        SCOPED_TRACE(std::string(set.name) + (avx ? " with AVX" : " without"));
        const int n = static_cast<int>(set.points.size());
        AllowAvxInHullShapes(avx);
        HullShape ours(&set.points[0].getX(), n);
        AllowAvxInHullShapes(true);
        btConvexHullShape theirs(&set.points[0].getX(), n);
        ASSERT_EQ(ours.getShapeType(), kHullShapeType);
        ASSERT_EQ(AsHull(ours), &ours);
        ASSERT_EQ(AsHull(theirs), &theirs);
        for (const btVector3& scaling : scalings) {
            for (btScalar margin : {0.04f, 0.0f}) {
                ours.setMargin(margin);
                theirs.setMargin(margin);
                ours.setLocalScaling(scaling);
                theirs.setLocalScaling(scaling);
                ASSERT_EQ(ours.getMarginNonVirtual(), theirs.getMarginNonVirtual());
                const btTransform pose(btQuaternion(btVector3(0.3f, 1, -0.2f), 0.7f), btVector3(4, -1, 9));
                btVector3 mn, mx, theirMn, theirMx;
                ours.getAabbNonVirtual(pose, mn, mx);
                theirs.getAabbNonVirtual(pose, theirMn, theirMx);
                ASSERT_TRUE(SameBits(mn, theirMn) && SameBits(mx, theirMx));
                for (const btVector3& dir : Directions()) {
                    SCOPED_TRACE("direction " + Text(dir) + " scaling " + Text(scaling));
                    // Where every reach is NaN or minus infinity (infinities in the scaled direction),
                    // Bullet's own virtual call finds no point and reads before its first; only its
                    // non-virtual one answers.
                    btScalar most = 0;
                    const bool found = (dir * scaling).maxDot(set.points.data(), n, most) >= 0;
                    ASSERT_TRUE(SameBits(ours.localGetSupportVertexWithoutMarginNonVirtual(dir),
                                         theirs.localGetSupportVertexWithoutMarginNonVirtual(dir)))
                        << Text(ours.localGetSupportVertexWithoutMarginNonVirtual(dir)) << " against "
                        << Text(theirs.localGetSupportVertexWithoutMarginNonVirtual(dir));
                    if (!found)
                        continue;
                    ASSERT_TRUE(SameBits(ours.localGetSupportVertexNonVirtual(dir),
                                         theirs.localGetSupportVertexNonVirtual(dir)));
                    ASSERT_TRUE(
                        SameBits(ours.localGetSupportingVertex(dir), theirs.localGetSupportingVertex(dir)));
                }
            }
        }
    }
}

// What the step asks of a hull through Bullet's dispatch: contacts with a box and ray hits, the same
// for our shape as for Bullet's own.
TEST(HullShapeTest, ContactsAndRaysAreBulletsHulls) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    const std::vector<btVector3> points = PointSets()[7].points;
    HullShape ours(&points[0].getX(), static_cast<int>(points.size()));
    btConvexHullShape theirs(&points[0].getX(), static_cast<int>(points.size()));
    for (btConvexHullShape* hull : {static_cast<btConvexHullShape*>(&ours), &theirs}) {
        hull->setMargin(0.04f);
        hull->setLocalScaling(btVector3(1.2f, 0.9f, 1.1f));
    }
    btBoxShape road(btVector3(3, 0.5f, 3));
    btCollisionObject roadObject, hullObject;
    roadObject.setCollisionShape(&road);

    struct Contacts : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            found.push_back(cp.getPositionWorldOnA());
            found.push_back(cp.getPositionWorldOnB());
            found.push_back(cp.m_normalWorldOnB);
            distances.push_back(cp.getDistance());
            return 0;
        }
        std::vector<btVector3> found;
        std::vector<btScalar> distances;
    };
    auto contacts = [&](btConvexHullShape& hull, const btTransform& pose) {
        hullObject.setCollisionShape(&hull);
        hullObject.setWorldTransform(pose);
        Contacts c;
        world.contactPairTest(&hullObject, &roadObject, c);
        return c;
    };
    auto ray = [&](btConvexHullShape& hull, const btTransform& pose, const btVector3& from,
                   const btVector3& to) {
        hullObject.setCollisionShape(&hull);
        hullObject.setWorldTransform(pose);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        btTransform fromPose, toPose;
        fromPose.setIdentity();
        toPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setOrigin(to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, &hullObject, &hull, pose, hit);
        return hit;
    };

    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int touching = 0, hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Resting on the road's top face (y = 0.5), sunk into it, or just above.
        const btTransform pose(btQuaternion(u(rng), u(rng), u(rng), u(rng) + 1.5f).normalized(),
                               btVector3(2 * u(rng), 1.2f + 0.9f * u(rng), 2 * u(rng)));
        const Contacts a = contacts(ours, pose), b = contacts(theirs, pose);
        ASSERT_EQ(a.found.size(), b.found.size()) << "pose " << i;
        for (std::size_t k = 0; k < a.found.size(); ++k)
            ASSERT_TRUE(SameBits(a.found[k], b.found[k])) << "pose " << i;
        ASSERT_EQ(a.distances, b.distances) << "pose " << i;
        touching += !a.distances.empty();

        const btVector3 from(3 * u(rng), 4, 3 * u(rng)),
            to = pose.getOrigin() + 0.2f * btVector3(u(rng), u(rng), u(rng));
        const auto ra = ray(ours, pose, from, to), rb = ray(theirs, pose, from, to);
        ASSERT_EQ(ra.hasHit(), rb.hasHit()) << "ray " << i;
        ASSERT_EQ(ra.m_closestHitFraction, rb.m_closestHitFraction) << "ray " << i;
        ASSERT_TRUE(SameBits(ra.m_hitNormalWorld, rb.m_hitNormalWorld)) << "ray " << i;
        hits += ra.hasHit();
    }
    // Both ways of meeting are exercised, not only misses.
    EXPECT_GT(touching, 50);
    EXPECT_LT(touching, 280);
    EXPECT_GT(hits, 100);
}

}  // namespace
}  // namespace engine::detail
