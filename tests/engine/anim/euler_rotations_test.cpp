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

// The shortened products against the full ones: whole and half turns, angles whose sines are 0 or
// underflow, signed zeros on each axis, NaNs and infinities, and many angles at random.
TEST(EulerRotations, ConvertsBitForBitAsTheFullProducts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<float> special = {0.0f,   -0.0f,  90.0f,  -90.0f,  180.0f, -180.0f,
                                        360.0f, 720.0f, 1e-30f, -1e-30f, tiny,   -tiny,
                                        1e-20f, 1e30f,  nan,    inf,     -inf};
    std::vector<Vec3> angles;
    for (float x : special) {
        for (float y : special) {
            for (float z : special)
                angles.push_back(Vec3(x, y, z));
        }
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(special.size()) - 1);
    for (int i = 0; i < 200000; ++i) {
        Vec3 a(angle(random), angle(random), angle(random));
        // Every pattern of special axes among ones at random: each of the eight in turn.
        for (int axis = 0; axis < 3; ++axis) {
            if (i % 8 & (1 << axis))
                a[axis] = i % 16 < 8 ? 0.0f : special[pick(random)];
        }
        angles.push_back(a);
    }
    for (const Vec3& a : angles)
        ASSERT_TRUE(SameBits(EulerRotations::Convert(a), math::Euler(a))) << a.x << " " << a.y << " " << a.z;
}

}  // namespace
}  // namespace engine
