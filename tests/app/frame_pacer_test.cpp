#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace app {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that moves only when a frame takes time or the pacer sleeps.
class FakeTime {
public:
    FramePacer::Timer timer() {
        return {[this] { return now; },
                [this](Clock::time_point t) {
                    sleeps.push_back(t - now);
                    now = std::max(now, t);
                }};
    }
    /// One frame that takes `work`, then the pacer's end of frame.
    void Frame(FramePacer& pacer, Clock::duration work) {
        now += work;
        pacer.EndFrame();
    }
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;
};

TEST(FramePacer, WithoutVsyncHoldsTheCapAndDoesNotCatchUpAfterALateFrame) {
    FakeTime time;
    FramePacer pacer(50, false, time.timer());
    EXPECT_TRUE(pacer.pacing());
    for (int i = 0; i < 10; ++i)
        time.Frame(pacer, 5ms);
    EXPECT_EQ(time.now - Clock::time_point{}, 200ms);  // ten frames of 20 ms
    ASSERT_EQ(time.sleeps.size(), 10u);
    EXPECT_EQ(time.sleeps.back(), 15ms);

    time.sleeps.clear();
    time.Frame(pacer, 70ms);  // late: no sleep
    EXPECT_TRUE(time.sleeps.empty());
    time.Frame(pacer, 5ms);  // the next frame is due a full period after the late one, not at once
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_EQ(time.sleeps.back(), 15ms);
}

TEST(FramePacer, LeavesAWorkingVsyncAloneAndTakesOverWhenFramesComeFaster) {
    FakeTime time;
    FramePacer pacer(60, true, time.timer());
    for (int i = 0; i < 90; ++i)
        time.Frame(pacer, 16667us);  // the swap waits for the display
    EXPECT_FALSE(pacer.pacing());
    EXPECT_TRUE(time.sleeps.empty());

    for (int i = 0; i < 30; ++i)
        time.Frame(pacer, 2ms);  // vsync said yes but does not block
    EXPECT_TRUE(pacer.pacing());
    Clock::time_point start = time.now;
    for (int i = 0; i < 60; ++i)
        time.Frame(pacer, 2ms);
    auto elapsed = time.now - start;
    EXPECT_GT(elapsed, 990ms);
    EXPECT_LT(elapsed, 1010ms);
}

TEST(FramePacer, AFastFrameNowAndThenDoesNotStartPacing) {
    FakeTime time;
    FramePacer pacer(60, true, time.timer());
    for (int i = 0; i < 120; ++i)
        time.Frame(pacer, i % 3 == 0 ? 2ms : 16667us);
    EXPECT_FALSE(pacer.pacing());
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(FramePacer, UncappedNeverSleeps) {
    FakeTime time;
    FramePacer pacer(0, false, time.timer());
    for (int i = 0; i < 100; ++i)
        time.Frame(pacer, 1ms);
    EXPECT_FALSE(pacer.pacing());
    EXPECT_TRUE(time.sleeps.empty());
}

}  // namespace
}  // namespace app
