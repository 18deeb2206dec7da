#pragma once
// Frame time as the game sees it. The engine's frame loop writes it; everyone else reads it.

#include <cstdint>

namespace engine {

struct Time {
    /// Scaled seconds of the current frame (0 while timeScale is 0).
    static inline float deltaTime = 0.0f;
    /// Real seconds of the current frame, whatever the time scale.
    static inline float unscaledDeltaTime = 0.0f;
    /// Multiplies the passage of game time; 1 is normal speed, 0 stops it.
    static inline float timeScale = 1.0f;
    /// Length of one fixed (physics) step in scaled seconds.
    static inline float fixedDeltaTime = 0.02f;
    /// Scaled seconds since start.
    static inline double time = 0.0;
    /// Real seconds since start.
    static inline double unscaledTime = 0.0;
    /// Scaled time at the start of the current fixed step.
    static inline double fixedTime = 0.0;
    /// Frames begun since start; the first frame is 1.
    static inline std::int64_t frameCount = 0;
    /// True while fixed steps run, so deltaTime reads the fixed step there.
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = fixedTime = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
