#include "app/aim_controller.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Drags shorter than this say more about the camera's own drift than about the gun.
constexpr float kMinProbe = 3.0f;
// Ratios outside these are a gun at its limit or a view that jumped, not the gun's response.
constexpr float kMinGain = 0.02f;
constexpr float kMaxGain = 50.0f;
constexpr float kLearnRate = 0.4f;

}  // namespace

AimController::AimController(float responsiveness, float maxStep)
    : responsiveness_(std::clamp(responsiveness, 0.05f, 1.0f)), maxStep_(std::max(maxStep, 1.0f)) {}

engine::Vec2 AimController::Step(engine::Vec2 aim, engine::Vec2 goal) {
    if (haveLast_) {
        engine::Vec2 moved = aim - lastAim_;
        for (int a = 0; a < 2; ++a) {
            if (std::abs(lastMove_[a]) < kMinProbe)
                continue;
            float ratio = moved[a] / lastMove_[a];
            if (!std::isfinite(ratio) || std::abs(ratio) < kMinGain || std::abs(ratio) > kMaxGain)
                continue;
            // A response the other way round is believed at once; a size is learnt gradually.
            if ((ratio > 0.0f) != (gain_[a] > 0.0f))
                gain_[a] = ratio;
            else
                gain_[a] += (ratio - gain_[a]) * kLearnRate;
        }
    }
    engine::Vec2 error = goal - aim;
    engine::Vec2 move{0.0f};
    for (int a = 0; a < 2; ++a)
        move[a] = std::clamp(responsiveness_ * error[a] / gain_[a], -maxStep_, maxStep_);
    lastAim_ = aim;
    lastMove_ = move;
    haveLast_ = true;
    return move;
}

}  // namespace app
