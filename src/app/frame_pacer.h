#pragma once
// Holds a window run to a frame rate by sleeping between frames, where the swap does not wait for the
// display by itself: without vsync, or with a driver that accepts vsync and does not block.

#include <chrono>
#include <functional>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The clock and the sleep the pacer uses; tests give their own.
    struct Timer {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    static Timer SystemTimer();

    /// At most `fps` frames a second (0: no cap). With `vsync` the swap is left to keep the pace until
    /// frames are seen coming faster than `fps`; from then on the pacer keeps it.
    FramePacer(int fps, bool vsync, Timer timer = SystemTimer());

    /// Called once after each frame: sleeps until the next frame is due, if it is paced.
    void EndFrame();
    /// True while the pacer sleeps between frames.
    bool pacing() const { return pacing_; }
    int fps() const { return fps_; }

private:
    void Probe(Clock::time_point now);

    int fps_;
    bool pacing_;
    Timer timer_;
    Clock::duration period_{};
    Clock::time_point deadline_;
    Clock::time_point last_;
    int probed_ = 0;
    int fast_ = 0;
};

}  // namespace app
