#pragma once
// Inside the tween library: the state every tween and sequence shares, and the one operation that
// moves it, Goto(position). Positions are seconds after the delay; loops, completion and callbacks
// all follow from where Goto is asked to go. Only the library and its tests include this header.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "libs/tween/ease.h"
#include "libs/tween/tween.h"

namespace engine {
class Transform;
}

namespace tween {

class TweenManager;

namespace detail {

class Core {
public:
    virtual ~Core() = default;

    // Settings.
    float delay = 0.0f;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool unscaled = false;
    std::function<void()> onComplete;

    // What it animates: liveness for the safe stop, identity for the by-target calls.
    bool hasTarget = false;
    engine::Ref<engine::Object> target;
    const void* targetId = nullptr;
    int kind = 0;  // shakes: which value they shake, so a new shake can take over from a running one

    // State, driven by the manager (top level) or by the owning sequence (nested).
    TweenManager* manager = nullptr;
    bool killed = false;
    bool playing = true;
    bool nested = false;
    bool complete = false;
    double elapsed = 0.0;  // top level: seconds since the start or restart, delay included

    /// Seconds of one loop.
    virtual double Duration() const = 0;
    /// False once something it animates has been destroyed.
    virtual bool TargetsAlive() const { return !hasTarget || static_cast<bool>(target); }

    /// Loops that count: an endless loop inside a sequence runs once.
    int EffectiveLoops() const { return loops < 0 && nested ? 1 : loops; }
    /// Seconds after the delay until the end (infinity for endless loops).
    double Span() const;
    bool started() const { return started_; }

    /// Goes to `position` seconds after the delay, rendering every loop passed on the way and
    /// firing callbacks (unless `silent`). Below 0 is before the start.
    void Goto(double position, bool silent = false);
    /// Before the start again: start values shown (when it had started), completion cleared.
    void Rewind();

protected:
    /// Captures start values when first reached; false when the target has gone.
    virtual bool Startup() = 0;
    /// Moves inside one loop from `from` to `to` (seconds into the loop, already mirrored for a
    /// backward yoyo run; `from` below 0 at a fresh start).
    virtual void Render(double from, double to, bool silent) = 0;
    /// Shows the start state.
    virtual void RenderRewind() = 0;

private:
    void RenderLoop(long loop, double from, double to, bool silent);

    bool started_ = false;
    bool startupOk_ = false;
    double position_ = -1.0;
};

/// A tween of one value from its start (read when the tween starts) to an end, through an ease.
class Tweener : public Core {
public:
    float duration = 0.0f;
    Ease ease = kDefaultEase;

    double Duration() const override { return duration; }

protected:
    void Render(double from, double to, bool silent) override;
    void RenderRewind() override { Apply(0.0f); }
    /// Shows the value at eased share `eased` (exactly 1 at the end).
    virtual void Apply(float eased) = 0;
};

/// The common case: a getter, a setter and an end value, blended linearly.
template <typename V>
class ValueTweener : public Tweener {
public:
    std::function<V()> get;
    std::function<void(const V&)> set;
    std::function<V(const V&, const V&, float)> mix;
    V start{};
    V end{};

protected:
    bool Startup() override {
        if (!TargetsAlive())
            return false;
        start = get();
        return true;
    }
    void Apply(float eased) override {
        if (TargetsAlive())
            set(eased == 1.0f ? end : mix(start, end, eased));
    }
};

class SequenceCore : public Core {
public:
    struct Item {
        double start = 0.0;
        std::shared_ptr<Core> tween;     // or
        std::function<void()> callback;  // at `start`
    };

    double Duration() const override;
    bool TargetsAlive() const override;

    /// Adds a step at `time`; returns false (and adds nothing) once the sequence has started.
    bool Add(double time, std::shared_ptr<Core> tween, std::function<void()> callback);
    double cursor = 0.0;     // where Append puts the next step
    double lastStart = 0.0;  // where Join puts it

    const std::vector<Item>& items() const { return items_; }
    void ShiftAll(double seconds);

protected:
    bool Startup() override { return TargetsAlive(); }
    void Render(double from, double to, bool silent) override;
    void RenderRewind() override;

private:
    std::vector<Item> items_;  // by start time; steps at the same time keep the order they were added
};

/// The current world's manager; logs an error (once) when there is none.
TweenManager* CurrentManager();
/// Hands a new tween to the current manager; an empty handle without one.
Tween Start(const std::shared_ptr<Core>& core);
/// Makes `t`'s object the tween's target, and `t` its identity for the by-target calls.
void TargetTransform(Core& core, engine::Transform& t);

}  // namespace detail
}  // namespace tween
