#pragma once
// Turns the engine's input into fingers (every touch, and the mouse as one more finger) and raises
// the global finger-down, finger-update and finger-up events once per frame, in the input stage.

#include <vector>

#include "engine/core/math.h"
#include "libs/touch/finger.h"
#include "libs/touch/finger_event.h"

namespace engine {
class Engine;
}

namespace touch {

class TouchManager {
public:
    /// The running world's manager, or null when none is installed.
    static TouchManager* Current();

    /// A finger went down: raised once, on the frame it went down.
    FingerEvent fingerDown;
    /// Raised every frame for every finger that is down, the frame it went down included.
    FingerEvent fingerUpdate;
    /// A finger was lifted: raised once, on the frame it was lifted (after the updates).
    FingerEvent fingerUp;

    /// This frame's fingers in the order they went down, those lifted this frame included.
    const std::vector<Finger>& fingers() const { return fingers_; }
    /// The combined movement of the fingers that are down this frame: the mean of their movements
    /// (so two fingers dragged together move things as far as one). Zero without fingers.
    engine::Vec2 ScreenDelta() const;

    /// Reads engine::Input and raises the events. The installed hook calls it once per frame.
    void Update();

private:
    Finger* Track(int index, bool isMouse);
    Finger& Add(int index, bool isMouse, engine::Vec2 position);

    std::vector<Finger> fingers_;
};

/// Creates the manager, registers it as the world's TouchManager service and hooks it into the
/// engine's Input stage, after the input sources. The engine owns it.
TouchManager& Install(engine::Engine& engine);

}  // namespace touch
