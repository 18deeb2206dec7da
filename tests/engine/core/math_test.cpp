#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cstdint>
#include <random>

namespace engine {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathEuler, RotatesKnownVectors) {
    struct Case {
        Vec3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down looks at the ground
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch applied before yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // roll applied before yaw: right stays on the y axis
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // roll then pitch: x -> y -> z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectVec(math::Euler(c.euler) * c.in, c.out);
    }
}

TEST(MathEuler, ReadBackIsInZeroTo360AndRoundTrips) {
    const Vec3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {350, 5, 180},
                           {45, 270, 1}, {0, 0, 0},       {-0.0001f, 0, 0}};
    for (const Vec3& a : angles) {
        Vec3 back = math::EulerAngles(math::Euler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(a)), 0.05f);
    }
    ExpectVec(math::EulerAngles(math::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
    // Straight down: yaw and roll share an axis; the rotation must still be right.
    Quat down = math::Euler(90, 30, 40);
    EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(down)), down), 0.1f);
}

TEST(MathEuler, IsExactlyTheThreeAxisTurnsInOrder) {
    // Saved poses and replays depend on every bit, signed zeros included.
    const Vec3 angles[] = {{0, 0, 0},      {-0.0f, 0, -0.0f},  {10, 20, 30},        {-10, -20, -30},
                           {90, 180, 270}, {359.9f, 0.1f, 45}, {1e4f, -7.5f, 1e-6f}};
    for (const Vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        Quat turns = math::AngleAxis(a.y, math::kUp) * math::AngleAxis(a.x, math::kRight) *
                     math::AngleAxis(a.z, math::kForward);
        Quat euler = math::Euler(a);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(euler[i]), std::bit_cast<std::uint32_t>(turns[i])) << i;
    }
}

// The written-out composition is the library's rotation matrix with its columns scaled, bit for bit
// (signed zeros, negative and zero scales, rotations that are not quite unit length included).
TEST(MathCompose, IsTheLibrarysRotationMatrixScaledBitForBit) {
    auto reference = [](const Vec3& p, const Quat& q, const Vec3& s) {
        Mat4 m = glm::mat4_cast(q);
        m[0] *= s.x;
        m[1] *= s.y;
        m[2] *= s.z;
        m[3] = Vec4(p, 1.0f);
        return m;
    };
    auto sameBits = [](const Mat4& a, const Mat4& b) {
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                if (std::bit_cast<std::uint32_t>(a[c][r]) != std::bit_cast<std::uint32_t>(b[c][r]))
                    return false;
            }
        }
        return true;
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, 3.5f};
    for (int i = 0; i < 20000; ++i) {
        auto pick = [&](int k) { return i % 7 == k ? specials[random() % 6] : value(random); };
        const Vec3 p(pick(0), pick(1), pick(2));
        Quat q(pick(3), pick(4), pick(5), pick(6));
        if (i % 2 == 0)
            q = glm::normalize(q + Quat(1e-3f, 0.0f, 0.0f, 0.0f));
        const Vec3 s(pick(1), pick(3), pick(5));
        ASSERT_TRUE(sameBits(math::Compose(p, q, s), reference(p, q, s))) << i;
    }
}

TEST(MathQuat, LerpIsNormalisedAndTakesTheShortWay) {
    Quat a = math::Euler(0, 0, 0), b = math::Euler(0, 90, 0);
    Quat half = math::Lerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    EXPECT_NEAR(math::EulerAngles(half).y, 45.0f, 1e-3f);
    Quat negB = -b;  // same rotation, other hemisphere
    EXPECT_NEAR(math::EulerAngles(math::Lerp(a, negB, 0.5f)).y, 45.0f, 1e-3f);
    EXPECT_LT(math::Angle(math::Lerp(a, b, 2.0f), b), 1e-3f);  // clamped
}

TEST(MathQuat, LookRotation) {
    ExpectVec(math::LookRotation({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(math::EulerAngles(math::LookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
    ExpectVec(math::EulerAngles(math::LookRotation({0, -1, 1})), {45, 0, 0}, 1e-3f);
    Quat up = math::LookRotation({0, 1, 0});  // parallel to up still gives a valid rotation
    ExpectVec(up * Vec3(0, 0, 1), {0, 1, 0});
    EXPECT_EQ(math::LookRotation({0, 0, 0}), math::Identity());
}

TEST(MathRound, HalvesGoToEven) {
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},  {-0.5f, 0},
                                           {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (auto [in, out] : cases)
        EXPECT_EQ(math::RoundToInt(in), out) << in;
}

TEST(MathAngles, WrapAndMoveTowards) {
    EXPECT_FLOAT_EQ(math::WrapAngle(270.0f), -90.0f);
    EXPECT_FLOAT_EQ(math::WrapAngle(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(math::WrapAngle(180.0f), 180.0f);
    ExpectVec(math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectVec(math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
}

}  // namespace
}  // namespace engine
