#pragma once
// The run's one random generator. Seeded at start-up, so a headless run repeats exactly.

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    /// An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// A float in [min, max].
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
};

}  // namespace engine
