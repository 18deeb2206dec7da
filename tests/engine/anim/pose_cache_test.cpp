/*
 * Checks that poses taken from a cache equal, bit for bit, those worked out anew from a clip's
 * tracks. Two small clips parsed from JSON text are asked about in turn through one cache, over a
 * long list of times that is run forwards and then backwards. Each answer is compared track by
 * track before the next request is made, so no returned pointer is used after a later call.
 */
#include "engine/anim/pose_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {
namespace {

// Bits are compared rather than values, so -0.0 and 0.0 count as different and a NaN matches only
// the same NaN. n must not exceed what V holds: 4 for a rotation, 3 for a vector.
template <typename V>
bool SameBits(const V& a, const V& b, int n) {
    for (int i = 0; i < n; ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]))
            return false;
    }
    return true;
}

std::shared_ptr<const AnimationClip> Clip(const char* json) {
    return std::make_shared<const AnimationClip>(AnimationClip::Parse(json, "test.json"));
}

// What a cached pose must equal: each track sampled afresh, rotations converted from the angles.
::testing::AssertionResult MatchesFreshSample(const PoseCache::Value* values, const AnimationClip& clip,
                                              float time) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        const Vec3 v = track.Sample(time);
        // A rotation track samples to angles, so they are converted before being compared with the
        // cached quaternion; other properties compare the vector.
        const bool same = track.property == AnimatedProperty::Rotation
                              ? SameBits(values[i].rotation, math::Euler(v), 4)
                              : SameBits(values[i].vector, v, 3);
        if (!same)
            return ::testing::AssertionFailure() << "track " << i << " at time " << time;
    }
    return ::testing::AssertionSuccess();
}

// Two clips asked about at times that come back, run backwards, share slots and sit outside the
// keys: every answer is the fresh sample's, bit for bit, whichever clip or time held the slot before.
TEST(PoseCache, GivesEachTracksFreshSampleAsClipsAndTimesComeAndGo) {
    const auto walk = Clip(R"({"name": "Walk", "length": 1, "loop": true, "tracks": [
        {"node": "Leg", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 40, -0.0, 10], [1, 0, 0, 0]]},
        {"node": "Leg", "property": "position", "keys": [[0, 0, 1, 0], [1, 0, 2, 0]]},
        {"node": "Body", "property": "rotation", "keys": [[0, 0, 90, 0]]},
        {"node": "Head", "property": "rotation", "keys": [[0, 10, -20, 30], [0.3, -170, 400, 0.5], [1, 720, -0.0, -45]]},
        {"node": "Tail", "property": "scale", "keys": [[0.25, 1, 1, 1], [0.75, 2, 0.5, 1]]}]})");
    const auto wave = Clip(R"({"name": "Wave", "length": 2, "tracks": [
        {"node": "Arm", "property": "rotation", "keys": [[0, -0.0, 0, 0], [2, 0, 0, 360]]}]})");
    std::vector<float> times = {0.0f, -0.0f, 0.5f, 1.0f, 2.5f, -1.0f};
    std::mt19937 random(5);
    std::uniform_real_distribution<float> some(-0.5f, 2.5f);
    // Even steps repeat every 600: i = 2 and i = 602 both give 2/60, so those times come back
    // later. Odd steps are random.
    for (int i = 0; i < 3000; ++i)
        times.push_back(i % 2 ? some(random) : static_cast<float>(i % 600) / 60.0f);
    PoseCache cache;
    for (int pass = 0; pass < 2; ++pass) {
        for (float t : times) {
            ASSERT_TRUE(MatchesFreshSample(cache.At(walk, t), *walk, t));
            ASSERT_TRUE(MatchesFreshSample(cache.At(wave, t), *wave, t));
        }
        std::reverse(times.begin(), times.end());
    }
}

}  // namespace
}  // namespace engine
