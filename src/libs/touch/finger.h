#pragma once
// One finger on the screen: a touch, or the mouse while its primary button is held.

#include "engine/core/math.h"

namespace touch {

/// The index the mouse finger reports; touches keep the input's own finger ids (0 and up).
inline constexpr int kMouseFingerIndex = -1;

struct Finger {
    int index = 0;
    bool isMouse = false;
    /// Pixels from the bottom-left of the screen, this frame and the frame before.
    engine::Vec2 screenPosition{0.0f};
    engine::Vec2 lastScreenPosition{0.0f};
    /// Went down this frame.
    bool began = false;
    /// Lifted this frame; the finger is gone the next frame.
    bool up = false;

    /// Movement since the last frame, in pixels.
    engine::Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace touch
