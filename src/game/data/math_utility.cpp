#include "game/data/math_utility.h"

#include <cmath>

#include "engine/core/random.h"

namespace ZorSpace {

float MathUtility::Random(float min, float max) {
    if (min == max)
        return min;
    // engine::Random::Value may return 1 itself, and rounding may reach max; both stay short of it.
    const float value = min + engine::Random::Value() * (max - min);
    return value != max ? value : std::nextafter(max, min);
}

int MathUtility::Random(int min, int max) {
    return engine::Random::Range(min, max);
}

}  // namespace ZorSpace
