#include "engine/anim/animator_system.h"

#include <algorithm>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

void AnimatorSystem::Add(Animator* animator) {
    Ref<Animator> ref(animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end())
        animators_.push_back(ref);
}

void AnimatorSystem::Remove(Animator* animator) {
    Ref<Animator> ref(animator);
    std::erase(animators_, ref);
}

void AnimatorSystem::Step(float deltaTime) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // A copy: evaluating may enable or disable other animators. Kept, so its room is reused.
    stepping_ = animators_;
    for (const Ref<Animator>& a : stepping_) {
        if (Animator* animator = a.Get())
            animator->Evaluate(deltaTime, &rotations_);
    }
}

AnimatorSystem& InstallAnimators(Engine& engine) {
    auto system = std::make_shared<AnimatorSystem>();
    engine.world().SetService<AnimatorSystem>(system.get());
    // The hook owns the system, so it lives exactly as long as the engine.
    engine.AddHook(Stage::Tweens, [system] { system->Step(Time::deltaTime); });
    return *system;
}

}  // namespace engine
