/*
 * Handles through which callers configure, control and combine tweens whose state lives in a core.
 * A handle does not keep its core alive: methods lock it first, and on a dead or killed tween they
 * do nothing or return a default. Sequence lays out child cores on a timeline using two marks, the
 * cursor where the next step is appended and the start of the latest tween. Its steps must be
 * added before it starts or joins another sequence.
 */
#include "libs/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "libs/tween/tween_core.h"

namespace tween {

// A killed core counts as gone even while something still holds it. The returned pointer keeps the
// core alive for the length of the caller's work.
std::shared_ptr<detail::Core> Tween::Lock() const {
    std::shared_ptr<detail::Core> c = core_.lock();
    return c && !c->killed ? c : nullptr;
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    auto c = Lock();
    return c && c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    auto c = Lock();
    return c && c->complete;
}

float Tween::Duration() const {
    auto c = Lock();
    return c ? static_cast<float>(c->Duration()) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Lock()) {
        // Only a Tweener has an ease, so calling this on a sequence changes nothing.
        if (auto* t = dynamic_cast<detail::Tweener*>(c.get()))
            t->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Lock())
        c->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Lock()) {
        // Zero becomes 1 and any negative count becomes -1, the endless marker: 3 stays 3, -5
        // becomes -1.
        c->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto c = Lock())
        c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto c = Lock())
        c->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = Lock())
        c->onComplete = std::move(callback);
    return *this;
}

void Tween::Play() {
    // Once a tween is nested in a sequence, its own handle can no longer play, pause, restart or
    // kill it.
    if (auto c = Lock(); c && !c->nested)
        c->playing = true;
}

void Tween::Pause() {
    if (auto c = Lock(); c && !c->nested)
        c->playing = false;
}

void Tween::Restart(bool includeDelay) {
    auto c = Lock();
    if (!c || c->nested)
        return;
    c->Rewind();
    // Elapsed time counts the delay, so starting at c->delay skips the wait. It is set after
    // Rewind so that this value is the one that stands.
    c->elapsed = includeDelay ? 0.0 : c->delay;
    c->playing = true;
}

void Tween::Kill(bool complete) {
    auto c = Lock();
    if (!c || c->nested)
        return;
    // An endless tween has no end to jump to, so it is killed where it is. The killed flag comes
    // last, as Lock refuses the core from then on.
    if (complete && c->loops >= 0)
        c->Goto(c->Span());
    c->killed = true;
}

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : Tween(core) {}

std::shared_ptr<detail::SequenceCore> Sequence::LockSequence() const {
    return std::dynamic_pointer_cast<detail::SequenceCore>(Lock());
}

namespace {

// The step a sequence may take: an active top-level tween that has not begun moving yet.
std::shared_ptr<detail::Core> Adoptable(const std::shared_ptr<detail::SequenceCore>& seq,
                                        const std::shared_ptr<detail::Core>& child) {
    // A dead handle on either side is passed over without a warning.
    if (!seq || !child)
        return nullptr;
    if (seq->nested || seq->started()) {
        engine::Log::Warning("tween: a sequence cannot change once it has started or joined another");
        return nullptr;
    }
    if (child == seq || child->nested || child->started()) {
        engine::Log::Warning(
            "tween: a sequence only takes tweens that have not started and are in no sequence");
        return nullptr;
    }
    // Marked only after the checks pass, so a refused tween stays independent. From here on a
    // second attempt to add it is refused.
    child->nested = true;
    if (child->loops < 0)
        engine::Log::Warning("tween: an endless loop inside a sequence runs once");
    return child;
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    auto seq = LockSequence();
    // A non-null child implies a live sequence, so seq needs no check of its own.
    if (auto child = Adoptable(seq, t.Lock())) {
        seq->Add(seq->cursor, child, nullptr);
        seq->lastStart = seq->cursor;
        // Delay and span are read now, so set the child's delay and loops before adding it. From
        // cursor 2, a child with delay 0.5 and span 1 moves the cursor to 3.5, and a following
        // Join starts at 2.
        seq->cursor += child->delay + child->Span();
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    auto seq = LockSequence();
    if (auto child = Adoptable(seq, t.Lock())) {
        seq->Add(seq->lastStart, child, nullptr);
        // The cursor only grows: with a start of 2 and a cursor of 3.5, a joined tween of 3
        // seconds moves it to 5, while one of 1 second leaves it.
        seq->cursor = std::max(seq->cursor, seq->lastStart + child->delay + child->Span());
    }
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& t) {
    auto seq = LockSequence();
    if (auto child = Adoptable(seq, t.Lock())) {
        double at = time > 0.0f ? time : 0.0;
        seq->Add(at, child, nullptr);
        // A later Join lines up with the inserted tween, not with the last appended one.
        seq->lastStart = at;
        seq->cursor = std::max(seq->cursor, at + child->delay + child->Span());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto seq = LockSequence();
    if (seq && !seq->started() && seconds > 0.0f)
        seq->cursor += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto seq = LockSequence();
    if (seq && !seq->started() && seconds > 0.0f)
        seq->ShiftAll(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto seq = LockSequence();
    // An empty callback is dropped silently before Add is tried; the warning appears only when Add
    // refuses.
    if (seq && callback && !seq->Add(seq->cursor, nullptr, std::move(callback)))
        engine::Log::Warning("tween: a sequence cannot change once it has started");
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    auto seq = LockSequence();
    if (seq && callback && !seq->Add(time > 0.0f ? time : 0.0, nullptr, std::move(callback)))
        engine::Log::Warning("tween: a sequence cannot change once it has started");
    return *this;
}

}  // namespace tween
