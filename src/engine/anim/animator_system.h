#pragma once
// Evaluates every enabled animator once per frame, after the routines and before the tweens
// (installed into the engine's Tweens stage ahead of the tween manager).

#include <vector>

#include "engine/anim/euler_rotations.h"
#include "engine/core/ref.h"

namespace engine {

class Animator;
class Engine;

class AnimatorSystem {
public:
    void Add(Animator* animator);
    void Remove(Animator* animator);
    /// Advances every registered animator by the frame's scaled time.
    void Step(float deltaTime);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> stepping_;  // the animators this step evaluates
    EulerRotations rotations_;             // shared by all animators: many play the same clips
};

/// Creates the system, registers it as the world's AnimatorSystem service and hooks it into the
/// engine's Tweens stage. Call it before installing the tween manager, so tweens apply after animation.
/// The engine owns the system.
AnimatorSystem& InstallAnimators(Engine& engine);

}  // namespace engine
