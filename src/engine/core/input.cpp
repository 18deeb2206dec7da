/*
 * Holds one shared input state that sources write and game code reads. Held flags last across
 * frames, while down and up flags mark changes and last until BeginFrame clears them, so
 * BeginFrame must come before the frame's events are fed. Touches are list entries whose phase
 * moves on with events; an ended one stays readable until the next BeginFrame drops it.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>
#include <string>

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;

struct InputState {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    Vec2 mouse{0.0f};
    bool mouseSeen = false;
    std::array<bool, kButtons> buttonHeld{};
    std::array<bool, kButtons> buttonDown{};
    std::array<bool, kButtons> buttonUp{};
    std::vector<Touch> touches;
};

InputState& S() {
    static InputState s;
    return s;
}

int K(Key k) {
    return static_cast<int>(k);
}

// Indexed by the value of Key, so the order must follow the enum; the assert below compares only
// the counts.
const char* const kNames[] = {
    "None", "A",         "B",    "C",     "D",  "E",    "F",         "G",           "H",      "I",
    "J",    "K",         "L",    "M",     "N",  "O",    "P",         "Q",           "R",      "S",
    "T",    "U",         "V",    "W",     "X",  "Y",    "Z",         "0",           "1",      "2",
    "3",    "4",         "5",    "6",     "7",  "8",    "9",         "Space",       "Return", "Escape",
    "Tab",  "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "LeftControl", "F1",     "F2",
    "F3",   "F4",        "F5",   "F6",    "F7", "F8",   "F9",        "F10",         "F11",    "F12",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}

// Finished touches are passed over, so a finger id used again within the frame gets an entry of
// its own. The pointer holds only until the list changes.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches) {
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    }
    return nullptr;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeys; ++i) {
        if (name == kNames[i])
            return static_cast<Key>(i);
    }
    return Key::None;
}

std::string_view KeyName(Key key) {
    return kNames[K(key)];
}

bool Input::GetKey(Key key) {
    return S().held[K(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().down[K(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().up[K(key)];
}

Vec2 Input::mousePosition() {
    return S().mouse;
}
bool Input::GetMouseButton(int b) {
    // The range test comes first, so an unknown button reads as not pressed and never indexes the
    // array.
    return ValidButton(b) && S().buttonHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().buttonUp[b];
}
bool Input::mousePresent() {
    return S().mouseSeen;
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

void Input::BeginFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        // A touch that gets no event this frame stays Stationary with no movement.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void Input::SetKey(Key key, bool down) {
    // KeyFromName gives None for an unknown name, so such a key is ignored here.
    if (key == Key::None)
        return;
    InputState& s = S();
    int k = K(key);
    // Only a change sets an edge, so a repeated press gives no second down. A press and release in
    // one frame leaves both edges set and held false.
    if (down && !s.held[k])
        s.down[k] = true;
    if (!down && s.held[k])
        s.up[k] = true;
    s.held[k] = down;
}

void Input::SetMousePosition(Vec2 p) {
    S().mouse = p;
    S().mouseSeen = true;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b))
        return;
    InputState& s = S();
    s.mouseSeen = true;
    if (down && !s.buttonHeld[b])
        s.buttonDown[b] = true;
    if (!down && s.buttonHeld[b])
        s.buttonUp[b] = true;
    s.buttonHeld[b] = down;
}

void Input::TouchDown(int id, Vec2 p) {
    // A second down for a finger still touching counts as movement and keeps its phase.
    if (Touch* t = FindTouch(id)) {
        t->deltaPosition += p - t->position;
        t->position = p;
        return;
    }
    S().touches.push_back(Touch{id, p, Vec2(0.0f), TouchPhase::Began});
}

void Input::TouchMove(int id, Vec2 p) {
    Touch* t = FindTouch(id);
    if (!t)
        return;
    // Movement adds up over the frame: x going from 10 to 14 and then to 20 gives 4 + 6 = 10.
    t->deltaPosition += p - t->position;
    t->position = p;
    // Began is kept for its whole frame, so a finger that moves at once still shows its start.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void Input::TouchUp(int id, Vec2 p) {
    Touch* t = FindTouch(id);
    if (!t)
        return;
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
}

void Input::Reset() {
    // Held keys are dropped without an up edge.
    S() = InputState{};
}

}  // namespace engine
