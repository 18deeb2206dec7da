#pragma once
// The aiming hand of the autoplay bot: from where the aim point is on screen and where it should be,
// how far to drag the finger this frame. It learns, per screen axis, how many pixels the aim point
// moves for one pixel of finger movement (sign included) from what each drag did, so it needs to know
// nothing of the gun.

#include "engine/core/math.h"

namespace app {

class AimController {
public:
    /// `responsiveness`: the share of the remaining distance closed per frame (0 to 1); `maxStep`: the
    /// longest drag per frame and axis, in pixels.
    AimController(float responsiveness, float maxStep);

    /// The finger movement for this frame. `aim` is the aim point's screen position now, which shows
    /// the effect of the movement returned last time.
    engine::Vec2 Step(engine::Vec2 aim, engine::Vec2 goal);
    /// The finger was lifted (or put down anew): the next step has nothing to learn from.
    void Release() { haveLast_ = false; }

    engine::Vec2 gain() const { return gain_; }

private:
    float responsiveness_;
    float maxStep_;
    engine::Vec2 gain_{1.0f, 1.0f};  // aim pixels per finger pixel
    engine::Vec2 lastAim_{0.0f};
    engine::Vec2 lastMove_{0.0f};
    bool haveLast_ = false;
};

}  // namespace app
