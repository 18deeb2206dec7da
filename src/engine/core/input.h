#pragma once
// The input state of the current frame: keys, mouse and touches. Input sources (the window's event
// pump, a headless script) feed it at the start of each frame; game code reads it.

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    LeftControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "A".."Z", "0".."9", "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up",
/// "Down", "LeftShift", "LeftControl", "F1".."F12"; Key::None for anything else.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};       // pixels from the bottom-left
    Vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    static Vec2 mousePosition();
    /// Button 0 is the left (primary) button.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool mousePresent();

    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }

    // Feeding, for input sources. BeginFrame clears the edges of the last frame.
    static void BeginFrame();
    static void SetKey(Key key, bool down);
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(int button, bool down);
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    /// Forgets everything (tests, and a window losing focus).
    static void Reset();
};

/// Something that feeds Input once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Applies what happened up to `unscaledTime` seconds since launch.
    virtual void Poll(double unscaledTime) = 0;
    /// True once the source asks the run to end (window closed, script's quit action).
    virtual bool QuitRequested() const { return false; }
};

}  // namespace engine
