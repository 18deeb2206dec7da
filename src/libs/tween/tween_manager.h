#pragma once
// Owns every running tween and advances them once per frame, in the engine's Tweens stage (after
// the routines, before LateUpdate). Reached as the world's TweenManager service.

#include <memory>
#include <vector>

namespace engine {
class Engine;
class Object;
class Transform;
}  // namespace engine

namespace tween {

namespace detail {
class Core;
}

class TweenManager {
public:
    /// The running world's manager, or null when none is installed.
    static TweenManager* Current();

    /// Advances every playing tween: by `scaledDelta`, or by `unscaledDelta` for unscaled ones.
    void Update(float scaledDelta, float unscaledDelta);

    /// Takes a new tween; it first moves on the next Update.
    void Add(std::shared_ptr<detail::Core> core);

    /// Kills every tween (sequences take their steps with them); with `complete` each first jumps to
    /// its end. Returns how many were killed.
    int KillAll(bool complete = false);
    /// Pauses, plays or kills the tweens animating `target` (tweens of a transform: its position,
    /// rotation or scale; of a component: its values). Return how many were affected.
    int PauseTweensOf(const void* target);
    int PlayTweensOf(const void* target);
    int KillTweensOf(const void* target);
    /// Tweens that are neither killed nor inside a sequence.
    int activeCount() const;

    /// A running shake of the same kind on the same target, for a new shake to take over from.
    std::shared_ptr<detail::Core> FindRunning(const void* target, int kind) const;

private:
    template <typename Fn>
    int ForTarget(const void* target, Fn&& fn);

    std::vector<std::shared_ptr<detail::Core>> tweens_;
    std::vector<std::shared_ptr<detail::Core>> added_;  // made during an Update
    bool updating_ = false;
};

/// Creates the manager, registers it as the world's TweenManager service and hooks it into the
/// engine's Tweens stage (install the animators first). The engine owns the manager.
TweenManager& Install(engine::Engine& engine);

/// Shorthands on the current manager (nothing happens without one). A game object stands for its
/// transform.
int KillAll(bool complete = false);
int PauseTweensOf(const engine::Transform& target);
int PauseTweensOf(const engine::Object& target);
int PlayTweensOf(const engine::Transform& target);
int PlayTweensOf(const engine::Object& target);
int KillTweensOf(const engine::Transform& target);
int KillTweensOf(const engine::Object& target);

}  // namespace tween
