#pragma once
// Handles to running tweens and sequences. A handle reads as inactive once its tween has been killed
// (by Kill, KillAll, completion with auto-kill on, or its target's destruction); every call on an
// inactive handle does nothing. Tweens inside a sequence are driven by it: control the sequence.

#include <functional>
#include <memory>

#include "libs/tween/ease.h"

namespace tween {

namespace detail {
class Core;
class SequenceCore;
}  // namespace detail

enum class LoopType {
    Restart,  // each loop starts again from the start values
    Yoyo,     // every second loop runs backwards
};

class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::Core>& core) : core_(core) {}

    /// Not yet killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one loop (a sequence: of all its steps), without the delay.
    float Duration() const;

    Tween& SetEase(Ease ease);
    /// Seconds before the start; Restart waits them again.
    Tween& SetDelay(float seconds);
    /// Number of runs; -1 loops without end (not inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// With auto-kill off a completed tween stays, so it can be restarted (it is on by default).
    Tween& SetAutoKill(bool autoKill);
    /// Runs on real time, whatever the game speed (scaled game time by default).
    Tween& SetUnscaled(bool unscaled);
    /// Called when the last loop completes.
    Tween& OnComplete(std::function<void()> callback);

    void Play();
    void Pause();
    /// Back to the start values and from the beginning, waiting the delay again unless told not to.
    void Restart(bool includeDelay = true);
    /// Stops it for good; with `complete` it first jumps to its end (callbacks included).
    void Kill(bool complete = false);

protected:
    friend class Sequence;
    std::shared_ptr<detail::Core> Lock() const;
    std::weak_ptr<detail::Core> core_;
};

/// A timeline of tweens, intervals and callbacks; loops as one.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);

    /// After everything added so far.
    Sequence& Append(const Tween& t);
    /// At the same time as the step added last.
    Sequence& Join(const Tween& t);
    /// At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& t);
    Sequence& AppendInterval(float seconds);
    /// Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    std::shared_ptr<detail::SequenceCore> LockSequence() const;
};

}  // namespace tween
