#include "game/data/math_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/random.h"

namespace ZorSpace {
namespace {

TEST(MathUtility, IntegerRandomExcludesItsUpperBound) {
    engine::Random::Seed(7);
    EXPECT_EQ(MathUtility::Random(3, 3), 3);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(MathUtility::Random(-1, 1));
    EXPECT_EQ(seen, (std::set<int>{-1, 0}));
    seen.clear();
    for (int i = 0; i < 500; ++i)
        seen.insert(MathUtility::Random(3, 5));
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
}

TEST(MathUtility, FloatRandomStaysInsideTheHalfOpenRange) {
    engine::Random::Seed(11);
    EXPECT_EQ(MathUtility::Random(2.0f, 2.0f), 2.0f);
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = MathUtility::Random(-3.0f, 3.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LT(v, 3.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The draws cover the range rather than sitting on one value.
    EXPECT_LT(lowest, -2.5f);
    EXPECT_GT(highest, 2.5f);
    // Even a range one float wide never yields its upper end.
    const float low = 1.0f, high = std::nextafter(1.0f, 2.0f);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(MathUtility::Random(low, high), low);
}

}  // namespace
}  // namespace ZorSpace
