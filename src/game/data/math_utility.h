#pragma once
// The game's shared random numbers, drawn from the run's one seeded generator (engine::Random).

namespace ZorSpace {

class MathUtility {
public:
    /// min + r * (max - min) with r in [0, 1): max itself never comes out; min when min == max.
    static float Random(float min, float max);
    /// An int in [min, max): max itself never comes out; min when max <= min.
    static int Random(int min, int max);
};

}  // namespace ZorSpace
