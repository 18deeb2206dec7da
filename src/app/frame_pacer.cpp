#include "app/frame_pacer.h"

#include <thread>

#include "engine/core/log.h"

namespace app {
namespace {

// Frames are checked in groups of this many; vsync is taken not to block when most of a group came
// in less than three quarters of the frame period.
constexpr int kProbeFrames = 30;

}  // namespace

FramePacer::Timer FramePacer::SystemTimer() {
    return {[] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

FramePacer::FramePacer(int fps, bool vsync, Timer timer)
    : fps_(fps > 0 ? fps : 0), pacing_(fps_ > 0 && !vsync), timer_(std::move(timer)) {
    if (fps_ > 0)
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    deadline_ = last_ = timer_.now();
}

void FramePacer::EndFrame() {
    if (fps_ == 0)
        return;
    Clock::time_point now = timer_.now();
    if (!pacing_) {
        Probe(now);
        if (!pacing_)
            return;
    }
    deadline_ += period_;
    if (deadline_ <= now)
        deadline_ = now;  // late: go on from here rather than rush to catch up
    else
        timer_.sleepUntil(deadline_);
}

void FramePacer::Probe(Clock::time_point now) {
    if (now - last_ < period_ * 3 / 4)
        ++fast_;
    last_ = now;
    if (++probed_ < kProbeFrames)
        return;
    if (fast_ * 2 > probed_) {
        pacing_ = true;
        deadline_ = now;
        engine::Log::Info("vsync does not hold the frame rate: pacing frames to {} a second", fps_);
    }
    probed_ = fast_ = 0;
}

}  // namespace app
