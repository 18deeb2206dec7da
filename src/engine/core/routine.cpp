/*
 * Drives coroutines from their first resume to the freeing of their frames. Each started routine
 * has an entry: an awaiter writes there what is waited for, and a later scheduler pass checks it
 * and resumes the entry's leaf. When one routine awaits another, leaf moves down to the child and
 * back up as it ends, while root stays the frame to destroy. Stopping only marks an entry, and
 * Prune frees marked ones once nothing runs.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.continuation) {
        // Hand the entry back to the awaiting routine and carry on in it.
        if (p.entry)
            p.entry->leaf = p.continuation;
        return p.continuation;
    }
    if (p.entry)
        p.entry->finished = true;
    // Nothing awaits a root, so control returns to the resume call in Run.
    return std::noop_coroutine();
}

// The exception ends here and the coroutine goes on to its final suspend, so a failed child counts
// as finished and the routine awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

// The child shares the root's entry, so a wait deep in a chain is recorded where the scheduler
// looks. Returning the child's handle starts it at once, without a pass in between.
std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.entry = awaiting.promise().entry;
    child.continuation = awaiting;
    if (child.entry)
        child.entry->leaf = handle_;
    return handle_;
}

namespace {

void Suspend(Routine::Handle h, WaitKind kind, double until) {
    RoutineEntry* e = h.promise().entry;
    if (!e)
        return;
    e->leaf = h;
    e->wait = kind;
    e->until = until;
    e->frame = Time::frameCount;
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::Seconds, Time::time + static_cast<double>(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::NextFrame, 0.0);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::FixedUpdate, 0.0);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::EndOfFrame, 0.0);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, WaitKind::Until, 0.0);
    if (RoutineEntry* e = h.promise().entry)
        e->predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->root)
            e->root.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid())
        return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->root = routine.release();
    // Must be set before Run, since the awaiters reach the entry through the promise.
    entry->root.promise().entry = entry.get();
    entry->leaf = entry->root;
    // The entry is on the heap, so this pointer holds even when the routine starts others and
    // entries_ grows.
    RoutineEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    Run(*e);
    return RoutineId{e->id};
}

void RoutineScheduler::Run(RoutineEntry& e) {
    // The old wait is cleared before resuming, because the routine may record a new one that must
    // survive.
    e.wait = WaitKind::None;
    e.predicate = nullptr;
    ++running_;
    e.leaf.resume();
    --running_;
    if (e.root.promise().done)
        e.finished = true;
    // Also covers a routine that stopped itself: it is suspended by now, so its frame can be
    // destroyed. The entry stays listed until Prune.
    if (e.finished && e.root) {
        e.root.destroy();
        e.root = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id.value && !e->finished) {
            e->finished = true;
        }
    }
    Prune();
}

void RoutineScheduler::StopAll(const Component* owner) {
    bool any = false;
    for (auto& e : entries_) {
        if (e->owner == owner && !e->finished) {
            e->finished = true;
            any = true;
        }
    }
    if (any)
        Prune();
}

void RoutineScheduler::Prune() {
    // A routine may stop others (or itself) while it runs; the frames are freed once nothing runs.
    if (running_ > 0)
        return;
    for (auto& e : entries_) {
        if (e->finished && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

void RoutineScheduler::Resume(WaitKind kind) {
    // Routines started during this pass wait for the next one.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.finished)
            continue;
        bool ready = false;
        switch (kind) {
            case WaitKind::NextFrame:
                // A wait recorded in frame 7 fails this test for the rest of frame 7 and passes in
                // frame 8; the same check holds back WaitForSeconds(0). Until has no frame check
                // and may resume in the frame it began.
                if (e.wait == WaitKind::NextFrame)
                    ready = e.frame < Time::frameCount;
                else if (e.wait == WaitKind::Seconds)
                    ready = Time::time >= e.until && e.frame < Time::frameCount;
                else if (e.wait == WaitKind::Until)
                    ready = e.predicate && e.predicate();
                break;
            case WaitKind::FixedUpdate:
                ready = e.wait == WaitKind::FixedUpdate;
                break;
            case WaitKind::EndOfFrame:
                ready = e.wait == WaitKind::EndOfFrame;
                break;
            default:
                break;
        }
        if (ready)
            Run(e);
    }
    Prune();
}

void RoutineScheduler::ResumeFrame() {
    Resume(WaitKind::NextFrame);
}
void RoutineScheduler::ResumeFixed() {
    Resume(WaitKind::FixedUpdate);
}
void RoutineScheduler::ResumeEndOfFrame() {
    Resume(WaitKind::EndOfFrame);
}

size_t RoutineScheduler::liveCount() const {
    // Finished entries can linger until the next Prune, so the list's size could count too many.
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

}  // namespace engine
