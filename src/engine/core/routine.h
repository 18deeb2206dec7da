#pragma once
// Routines: C++20 coroutines that a component starts and that wait on game time, frames, fixed steps
// or the end of the frame. A routine dies with its component and when its object is deactivated.
//
//   engine::Routine Blink(MyComponent* self) {
//       while (true) { self->Toggle(); co_await engine::WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink(this));
//
// A routine may also `co_await` another Routine; it resumes when that one finishes.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, FixedUpdate, EndOfFrame, Until };

struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;         // the running root routine's bookkeeping
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a child routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

/// Identifies a started routine for StopRoutine; stays harmless after the routine ends.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t frame = 0;  // frame of the suspension (NextFrame waits for a later one)
    std::function<bool()> predicate;
    bool finished = false;
};

/// Awaitable: resume after `seconds` of scaled game time (never in the same frame).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaitable: resume at the routine stage of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaitable: resume after the next fixed (physics) step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaitable: resume after this frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Awaitable: resume at the first routine stage where `predicate` holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Runs every live routine of one world at the right points of the frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Takes the routine and runs it at once up to its first wait.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);

    /// Resumes what waits on frames, seconds and conditions (the frame's routine stage).
    void ResumeFrame();
    void ResumeFixed();
    void ResumeEndOfFrame();

    size_t liveCount() const;

private:
    void Resume(WaitKind kind);
    void Run(RoutineEntry& e);
    void Prune();

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
    int running_ = 0;
};

}  // namespace engine
