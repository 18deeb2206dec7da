/*
 * Runs coroutines on a Timer component and checks when they resume and what ends them. The fixture
 * steps the engine in small frames; the routines leave their marks in Timer's fields, and the
 * world's liveCount tells how many are still held. Waits count scaled time while the marks are
 * taken in unscaled time, which makes the effect of the time scale measurable.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Timer : Component {
    std::vector<double> resumedAt;
    bool finished = false;
    Routine Wait(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitForSeconds(seconds);
            resumedAt.push_back(Time::unscaledTime);
        }
        finished = true;
    }
    Routine Forever() {
        // The wait inside the loop is what lets StartRoutine return; the count goes up only on a
        // resume, so it stays 0 until a frame has run.
        while (true) {
            co_await NextFrame{};
            ++frames;
        }
    }
    Routine Child() {
        co_await WaitForSeconds(0.1f);
        trail.push_back("child");
    }
    Routine Parent() {
        trail.push_back("parent-before");
        // Child runs up to its own wait, and the parent goes on only after Child has finished.
        co_await Child();
        trail.push_back("parent-after");
    }
    int frames = 0;
    std::vector<std::string> trail;
};

class Routines : public ::testing::Test {
protected:
    // Must be declared before timer, whose initializer already uses the engine's world.
    Engine engine;
    Timer* timer = engine.world().CreateObject("T")->AddComponent<Timer>();
    void Run(double seconds, float dt = 0.01f) {
        // Adding 0.5 rounds to the nearest whole frame, so the inexact float dt cannot cost one:
        // 0.05 / 0.01f gives 5.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.Frame(dt);
    }
};

// WaitForSeconds counts scaled time: at 0.3 a one-second wait takes 1 / 0.3 real seconds; at 0 forever.
TEST_F(Routines, WaitForSecondsUnderTimeScale) {
    struct Case {
        float scale;
        double expectRealSeconds;  // < 0: never resumes within the run
    } cases[] = {{1.0f, 1.0}, {0.3f, 1.0 / 0.3}, {2.0f, 0.5}, {0.0f, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        timer->resumedAt.clear();
        Time::timeScale = c.scale;
        // The timer and the clock carry on from case to case, so each wait is measured from its
        // own start.
        double start = Time::unscaledTime;
        timer->StartRoutine(timer->Wait(1.0f, 1));
        Run(5.0);
        if (c.expectRealSeconds < 0) {
            EXPECT_TRUE(timer->resumedAt.empty());
            // At scale 0 the wait is still pending and has to be ended by hand.
            timer->StopAllRoutines();
        } else {
            ASSERT_EQ(timer->resumedAt.size(), 1u);
            // Routines resume only on frame boundaries, so a wait may end up to one 0.01 s frame
            // late; the tolerance is just above that.
            EXPECT_NEAR(timer->resumedAt[0] - start, c.expectRealSeconds, 0.011);
        }
    }
    // The scale is static and outlasts this fixture's engine, so it is put back to normal.
    Time::timeScale = 1.0f;
}

TEST_F(Routines, StartRunsToTheFirstWaitAndNestedRoutinesResumeTheirParent) {
    timer->StartRoutine(timer->Parent());
    // No frame has run yet: StartRoutine itself carries the routine to its first wait.
    EXPECT_EQ(timer->trail, (std::vector<std::string>{"parent-before"}));
    Run(0.2);
    EXPECT_EQ(timer->trail, (std::vector<std::string>{"parent-before", "child", "parent-after"}));
    EXPECT_EQ(engine.world().routines().liveCount(), 0u);
}

TEST_F(Routines, DeactivationStopsRoutinesAndReactivationDoesNotRestartThem) {
    timer->StartRoutine(timer->Forever());
    timer->StartRoutine(timer->Wait(0.1f, 100));
    Run(0.05);
    int frames = timer->frames;
    EXPECT_GT(frames, 0);
    timer->gameObject()->SetActive(false);
    // The count drops within SetActive, with no frame in between.
    EXPECT_EQ(engine.world().routines().liveCount(), 0u);
    timer->gameObject()->SetActive(true);
    Run(0.5);
    EXPECT_EQ(timer->frames, frames);
    // The 0.1 s wait had seen only 0.05 s before the stop; had it survived, the 0.5 s since would
    // have resumed it.
    EXPECT_TRUE(timer->resumedAt.empty());
    // Disabling only the component keeps them running.
    timer->StartRoutine(timer->Forever());
    timer->SetEnabled(false);
    Run(0.05);
    EXPECT_GT(timer->frames, frames);
}

TEST_F(Routines, RoutinesDieWithTheirComponent) {
    timer->StartRoutine(timer->Forever());
    timer->StartRoutine(timer->Wait(0.5f, 1));
    EXPECT_EQ(engine.world().routines().liveCount(), 2u);
    engine.world().Destroy(timer->gameObject());
    // From here on only the world is asked, not timer, whose object has been handed over for
    // destruction.
    Run(1.0);
    EXPECT_EQ(engine.world().routines().liveCount(), 0u);
}

TEST_F(Routines, StopRoutineStopsOnlyThatOne) {
    RoutineId a = timer->StartRoutine(timer->Forever());
    timer->StartRoutine(timer->Wait(0.2f, 1));
    timer->StopRoutine(a);
    Run(0.3);
    EXPECT_EQ(timer->frames, 0);
    EXPECT_TRUE(timer->finished);
}

}  // namespace
}  // namespace engine
