#pragma once
// What UI components implement to hear pointers: enter, exit, down and up, each with the button.
// A touch reports the left button. Up goes to the object that got the down, wherever the pointer is.

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, otherwise the touch's finger id
    PointerButton button = PointerButton::Left;
    Vec2 position{0.0f};                 // screen pixels from the bottom-left
    Vec2 pressPosition{0.0f};            // where the press began
    GameObject* pointerEnter = nullptr;  // the object under the pointer now (may be null)
};

/// Mix into a Component; the event system calls these on every enabled handler of the object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
};

}  // namespace engine
