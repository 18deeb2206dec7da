#include "engine/anim/euler_rotations.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>

namespace engine {
namespace {

bool SameBits(const Quat& a, const Quat& b) {
    for (int i = 0; i < 4; ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return false;
    }
    return true;
}

// The remembered rotation is the conversion's own, whatever angles shared a slot before.
TEST(EulerRotations, GivesTheConversionBitForBitAsAnglesComeAndGo) {
    EulerRotations rotations;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::vector<Vec3> angles = {Vec3(0.0f),
                                Vec3(-0.0f, 0.0f, 0.0f),
                                Vec3(0.0f, -0.0f, 0.0f),
                                Vec3(90.0f, 0.0f, 0.0f),
                                Vec3(0.0f, 180.0f, 0.0f),
                                Vec3(0.0f, 0.0f, -360.0f)};
    // More distinct angles than slots, each asked for again later: hits, misses and slots taken over.
    for (int i = 0; i < 6000; ++i)
        angles.push_back(Vec3(angle(random), angle(random), i % 3 == 0 ? 0.0f : angle(random)));
    // A NaN angle, even one with the bits an empty slot holds, is converted as it is.
    const float emptyBits = std::bit_cast<float>(0x7FC0DEADu);
    angles.push_back(Vec3(emptyBits, 0.0f, 0.0f));
    angles.push_back(Vec3(std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f));
    for (int pass = 0; pass < 3; ++pass) {
        for (const Vec3& a : angles)
            ASSERT_TRUE(SameBits(rotations.Of(a), math::Euler(a))) << a.x << " " << a.y << " " << a.z;
    }
}

}  // namespace
}  // namespace engine
