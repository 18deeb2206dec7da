/*
 * Draws all random numbers from one shared generator, so each draw shifts the results of those
 * after it.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Gen() {
    // Until Seed is called, the sequence is that of seed 1.
    static std::mt19937_64 gen(1);
    return gen;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // This distribution includes both ends, so Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float min, float max) {
    if (max <= min)
        return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Gen());
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
