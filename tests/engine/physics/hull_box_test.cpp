// The hull's box at a pose against Bullet's own, bit for bit.

#include "engine/physics/hull_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace engine::detail {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

TEST(HullBoxTest, GivesBulletsBoxBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<btVector3> points;
    for (int i = 0; i < 24; ++i)
        points.emplace_back(0.3f * u(rng) + 0.1f, 0.7f * u(rng), 0.2f * u(rng) - 0.05f);
    HullShape hull(&points[0].getX(), static_cast<int>(points.size()));

    // Turns by quarter turns (zeros and signed zeros in the basis), about no axis, and at random;
    // near the origin and far from it; at the hull's own size, stretched and shrunk to nearly nothing.
    std::vector<btQuaternion> turns = {
        btQuaternion::getIdentity(), btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI),
        btQuaternion(btVector3(1, 0, 0), SIMD_PI), btQuaternion(btVector3(0, 0, 1), -SIMD_HALF_PI)};
    for (int i = 0; i < 60; ++i)
        turns.emplace_back(u(rng), u(rng), u(rng), u(rng));
    const btVector3 places[] = {btVector3(0, 0, 0), btVector3(-0.0f, 2.5f, -7.25f),
                                btVector3(1234.5f, -0.001f, 98765.4f)};
    const btVector3 scales[] = {btVector3(1, 1, 1), btVector3(2.5f, 0.75f, 1.3f),
                                btVector3(1e-4f, 1e-4f, 3.0f)};
    const btScalar margins[] = {0.0f, 0.04f, 0.0137f};
    for (const btVector3& scale : scales) {
        hull.setLocalScaling(scale);
        for (const btQuaternion& turn : turns) {
            for (const btVector3& place : places) {
                const btTransform pose(turn.normalized(), place);
                for (btScalar margin : margins) {
                    btVector3 mn, mx, bulletMn, bulletMx;
                    HullBox(hull, pose, margin, mn, mx);
                    hull.getNonvirtualAabb(pose, bulletMn, bulletMx, margin);
                    ASSERT_TRUE(SameBits(mn, bulletMn) && SameBits(mx, bulletMx))
                        << "turn " << turn.x() << " " << turn.y() << " " << turn.z() << " " << turn.w()
                        << " at " << place.x() << " " << place.y() << " " << place.z() << " margin "
                        << margin;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine::detail
