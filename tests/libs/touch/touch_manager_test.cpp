/*
 * Plays scripted touch and mouse input into a whole engine and checks the finger events and
 * per-frame finger state that come out. A test fills a table of frames, Run advances the engine,
 * the input source replays the entry for each frame, and handlers write lines into a log that is
 * compared as text. Input is static state shared between tests, so the fixture resets it before
 * and after each one. Frame numbers carry on from one Run call to the next within a test.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "libs/touch/touch_manager.h"

namespace touch {
namespace {

using engine::Input;
using engine::Vec2;
using Log = std::vector<std::string>;

// Feeds the input from a table of frames, the way the window or a headless script would.
struct FrameSource : engine::InputSource {
    std::map<int, std::function<void()>> frames;
    int frame = 0;
    void Poll(double) override {
        // The counter moves on even when no entry exists, so gaps are allowed: key 3 runs on the
        // fourth poll.
        auto it = frames.find(frame++);
        if (it != frames.end())
            it->second();
    }
};

struct TouchTest : ::testing::Test {
    TouchTest() {
        Input::Reset();
        engine.AddInputSource(&source);
        manager = &Install(engine);
        // Builds a handler that logs index, position and movement, rounded to whole pixels so that
        // lines compare exactly. The inner lambda keeps the bare pointer, which is fine for the
        // string literals passed here.
        auto note = [this](const char* what) {
            return [this, what](const Finger& f) {
                log.push_back(fmt::format("{} {} {:.0f},{:.0f} d{:.0f},{:.0f}", what, f.index,
                                          f.screenPosition.x, f.screenPosition.y, f.screenDelta().x,
                                          f.screenDelta().y));
            };
        };
        manager->fingerDown.Subscribe(note("down"));
        manager->fingerUpdate.Subscribe(note("update"));
        manager->fingerUp.Subscribe(note("up"));
    }
    ~TouchTest() override { Input::Reset(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0f / 60.0f);
    }

    // Declared before the engine, so it is destroyed after it; the engine is given its address and
    // polls it.
    FrameSource source;
    engine::Engine engine;
    TouchManager* manager;
    Log log;
};

TEST_F(TouchTest, EventsComeInOrderForDownMovesAndUpOfTwoFingers) {
    source.frames[0] = [] { Input::TouchDown(0, {100, 200}); };
    source.frames[1] = [] {
        Input::TouchMove(0, {110, 195});
        Input::TouchDown(1, {500, 500});
    };
    source.frames[2] = [] {
        Input::TouchMove(1, {520, 540});
        Input::TouchUp(0, {110, 195});
    };
    source.frames[3] = [] { Input::TouchUp(1, {530, 540}); };
    // One frame more than is scripted, so the last released finger has left the list by the check
    // below.
    Run(5);
    // A finger that goes down also gets an update in that frame, but one that goes up gets none.
    // Finger 1 was last at 520,540 and is released at 530,540, so the up event itself carries
    // d10,0.
    EXPECT_EQ(log, (Log{
                       "down 0 100,200 d0,0",
                       "update 0 100,200 d0,0",
                       "down 1 500,500 d0,0",
                       "update 0 110,195 d10,-5",
                       "update 1 500,500 d0,0",
                       "update 1 520,540 d20,40",
                       "up 0 110,195 d0,0",
                       "up 1 530,540 d10,0",
                   }));
    EXPECT_TRUE(manager->fingers().empty());
}

TEST_F(TouchTest, TheMouseIsOneMoreFingerAndMovementIsCombined) {
    source.frames[0] = [] {
        Input::SetMousePosition({10, 10});
        Input::SetMouseButton(0, true);
        Input::TouchDown(3, {300, 300});
    };
    source.frames[1] = [] {
        Input::SetMousePosition({30, 14});
        Input::TouchMove(3, {310, 330});
    };
    source.frames[2] = [] {
        Input::SetMouseButton(0, false);
        Input::TouchUp(3, {310, 330});
    };
    Run(2);
    EXPECT_EQ(manager->ScreenDelta(), Vec2(15, 17));  // the mean of (20, 4) and (10, 30)
    ASSERT_EQ(manager->fingers().size(), 2u);
    EXPECT_TRUE(manager->fingers()[0].isMouse);
    EXPECT_EQ(manager->fingers()[0].index, kMouseFingerIndex);
    Run(1);
    EXPECT_EQ(manager->ScreenDelta(), Vec2(0, 0));
    EXPECT_EQ(log.back(), "up 3 310,330 d0,0");
    // The mouse finger's index prints as -1, and its up comes before that of the touch.
    EXPECT_EQ(log[log.size() - 2], "up -1 30,14 d0,0");
}

TEST_F(TouchTest, APressAndReleaseBetweenTwoFramesStillGoesDownAndUp) {
    source.frames[0] = [] {
        Input::SetMousePosition({5, 6});
        Input::SetMouseButton(0, true);
        Input::SetMouseButton(0, false);
        Input::TouchDown(0, {1, 2});
        Input::TouchUp(0, {1, 2});
    };
    Run(2);
    // Both downs come before both ups, with no update between them.
    EXPECT_EQ(log, (Log{"down -1 5,6 d0,0", "down 0 1,2 d0,0", "up -1 5,6 d0,0", "up 0 1,2 d0,0"}));
}

TEST_F(TouchTest, HandlersMayUnsubscribeAndOwnedHandlersGoWithTheirOwner) {
    engine::GameObject* box = engine.world().CreateObject("Box");
    int owned = 0, once = 0;
    manager->fingerDown.Subscribe(*box, [&](const Finger&) { ++owned; });
    // Declared ahead of the lambda, which captures it by reference: the value arrives when
    // Subscribe returns, before a frame can run the handler.
    int id = 0;
    id = manager->fingerDown.Subscribe([&](const Finger&) {
        ++once;
        manager->fingerDown.Unsubscribe(id);
    });
    source.frames[0] = [] { Input::TouchDown(0, {0, 0}); };
    source.frames[1] = [] { Input::TouchDown(1, {0, 0}); };
    // Lands in the second Run, after the box is destroyed; a handler still subscribed would raise
    // owned to 3.
    source.frames[3] = [] { Input::TouchDown(2, {0, 0}); };
    Run(2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(owned, 2);
    engine.world().Destroy(box);
    Run(2);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(manager->fingerDown.handlerCount(), 1u);  // only the test's own logger is left
}

}  // namespace
}  // namespace touch
