#pragma once
// Easing curves: how a tween's progress (0 to 1) maps to the share of the change applied.

namespace tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased share at progress `t`; exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve.
float Evaluate(Ease ease, float t);

}  // namespace tween
