/*
 * Moves tweens and sequences along their own time and works out from the move which loops to draw,
 * which callbacks to fire and whether the run is complete. Goto limits the position to the span,
 * runs Startup on the first arrival, cuts the way into loops and hands them to Render through
 * RenderLoop. A Tweener turns the spot into an eased share for Apply, while a SequenceCore turns
 * it into a Goto on its steps, so nested sequences work by recursion. position_ is -1 before the
 * start.
 */
#include "libs/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tween::detail {
namespace {

// An endless loop of a tiny tween after a long stall renders at most this many loops in one go.
constexpr long kMaxLoopsPerStep = 10000;

}  // namespace

// A loop count of 0 still means one run: 2 s with loops 0 spans 2, with loops 3 it spans 6.
double Core::Span() const {
    int n = EffectiveLoops();
    if (n < 0)
        return std::numeric_limits<double>::infinity();
    return Duration() * std::max(n, 1);
}

void Core::Rewind() {
    if (started_ && startupOk_ && position_ >= 0.0)
        RenderRewind();
    position_ = -1.0;
    complete = false;
}

// Odd yoyo loops are mirrored: in a 2 s loop, 0.5 to 1.5 is rendered as 1.5 to 0.5. A fresh start
// (below 0) becomes the loop's full length, the place where a backward run begins.
void Core::RenderLoop(long loop, double from, double to, bool silent) {
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        double d = Duration();
        Render(from < 0.0 ? d : d - from, d - to, silent);
    } else {
        Render(from, to, silent);
    }
}

void Core::Goto(double p, bool silent) {
    double span = Span();
    if (p > span)
        p = span;
    if (p < 0.0) {
        Rewind();
        return;
    }
    if (p == position_)
        return;
    if (!started_) {
        started_ = true;
        startupOk_ = Startup();
    }
    if (!startupOk_) {
        position_ = p;
        return;
    }

    const double d = Duration();
    const int n = std::max(EffectiveLoops(), loops < 0 ? -1 : 1);
    const bool endless = n < 0;
    // Position and completion are stored before onComplete runs, so a callback that rewinds this
    // tween is not overwritten afterwards.
    auto finish = [&] {
        position_ = p;
        if (!endless && p >= span && !complete) {
            complete = true;
            if (!silent && onComplete)
                onComplete();
        }
    };
    if (d <= 0.0) {
        Render(position_ < 0.0 ? -1.0 : 0.0, 0.0, silent);
        finish();
        return;
    }
    // With three loops of 2 s, 2.5 is loop 1 at 0.5 and 4 is loop 2 at 0, but 6 is loop 2 at 2.
    auto locate = [&](double pos, long& loop, double& in) {
        loop = static_cast<long>(std::floor(pos / d));
        if (!endless && (pos >= span || loop >= n)) {
            // The very end is the last loop's end, exactly (not the next loop's start).
            loop = n - 1;
            in = d;
            return;
        }
        in = std::clamp(pos - static_cast<double>(loop) * d, 0.0, d);
    };

    if (position_ >= 0.0 && p < position_) {
        long l0, l1;
        double q0, q1;
        locate(position_, l0, q0);
        locate(p, l1, q1);
        if (l0 == l1) {
            RenderLoop(l0, q0, q1, silent);
            position_ = p;
            complete = false;
        } else {
            // Backwards over loop ends: start again and run up to the spot without callbacks.
            Rewind();
            Goto(p, true);
        }
        return;
    }

    // -1 marks a fresh start; it lets a sequence fire callbacks placed at time 0, since those must
    // lie after the previous position.
    long l0 = 0;
    double q0 = -1.0;
    if (position_ >= 0.0)
        locate(position_, l0, q0);
    long l1;
    double q1;
    locate(p, l1, q1);
    if (l0 == l1) {
        RenderLoop(l0, q0, q1, silent);
    } else {
        // From 1.5 to 4.5 in 2 s loops: finish loop 0, run loop 1 whole, then loop 2 up to 0.5.
        RenderLoop(l0, q0, d, silent);
        long first = std::max(l0 + 1, l1 - kMaxLoopsPerStep);
        for (long l = first; l <= l1; ++l) {
            if (killed)
                return;
            bool restart = loopType == LoopType::Restart;
            if (restart)
                RenderRewind();
            // A yoyo loop starts at 0, not -1, so a sequence callback sitting at the turn, already
            // fired by the loop before, does not fire twice.
            RenderLoop(l, restart ? -1.0 : 0.0, l == l1 ? q1 : d, silent);
        }
    }
    finish();
}

void Tweener::Render(double /*from*/, double to, bool /*silent*/) {
    float raw = duration <= 0.0f || to >= duration ? 1.0f : static_cast<float>(std::max(to, 0.0) / duration);
    Apply(Evaluate(ease, raw));
}

double SequenceCore::Duration() const {
    double end = cursor;
    for (const Item& item : items_) {
        double e = item.start + (item.tween ? item.tween->delay + item.tween->Span() : 0.0);
        end = std::max(end, e);
    }
    return end;
}

bool SequenceCore::TargetsAlive() const {
    if (hasTarget && !target)
        return false;
    return std::all_of(items_.begin(), items_.end(),
                       [](const Item& i) { return !i.tween || i.tween->TargetsAlive(); });
}

bool SequenceCore::Add(double time, std::shared_ptr<Core> tween, std::function<void()> callback) {
    // Refusing steps after the start keeps items_ from changing under Render while a callback
    // runs.
    if (started())
        return false;
    Item item{std::max(time, 0.0), std::move(tween), std::move(callback)};
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double t, const Item& i) { return t < i.start; });
    items_.insert(at, std::move(item));
    return true;
}

void SequenceCore::ShiftAll(double seconds) {
    for (Item& i : items_)
        i.start += seconds;
    cursor += seconds;
    lastStart += seconds;
}

void SequenceCore::Render(double from, double to, bool silent) {
    // Stop at every callback and every step's end on the way, so that steps complete and callbacks
    // fire in time order even when one frame jumps over several of them.
    auto end = [](const Item& i) { return i.tween ? i.start + i.tween->delay + i.tween->Span() : i.start; };
    std::vector<double> stops;
    bool forward = to >= from;
    for (const Item& i : items_) {
        double t = end(i);
        if (forward ? (t > from && t < to) : (t < from && t > to))
            stops.push_back(t);
    }
    if (forward)
        std::sort(stops.begin(), stops.end());
    else
        std::sort(stops.begin(), stops.end(), std::greater<>());
    stops.push_back(to);
    // At the very end every step ends too, whatever the rounding of the sums of their times.
    const bool toEnd = forward && to >= Duration();

    // A callback fires when its time lies after last and not after the stop (backwards: before
    // last and not before the stop), so two stretches that meet at it fire it once.
    double last = from;
    for (double e : stops) {
        bool atEnd = toEnd && e == to;
        if (forward) {
            for (const Item& i : items_) {
                if (killed)
                    return;
                // A stop before the step's start gives a negative position, which Goto takes as a
                // rewind.
                if (i.tween)
                    i.tween->Goto(atEnd ? i.tween->Span() : e - i.start - i.tween->delay, silent);
                else if (!silent && i.start > last && (i.start <= e || atEnd))
                    i.callback();
            }
        } else {
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                if (killed)
                    return;
                if (it->tween)
                    it->tween->Goto(e - it->start - it->tween->delay, silent);
                else if (!silent && it->start >= e && it->start < last)
                    it->callback();
            }
        }
        last = e;
    }
}

void SequenceCore::RenderRewind() {
    // Latest first, so where several steps animate the same value the earliest one's start wins.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween)
            it->tween->Rewind();
    }
}

}  // namespace tween::detail
