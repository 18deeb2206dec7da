/*
 * Runs tweens and sequences inside a real engine with chosen frame times and checks the values,
 * callbacks and lifetimes that result. Factory functions return handles that are set up by chained
 * calls, and engine.Frame then moves the tweens on. Those functions take no manager, so the
 * fixture has to install one before a test makes its first tween. Comparisons are exact where a
 * tween must land on its end value and use a tolerance where it is still moving.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"

namespace tween {
namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// Provides two bare objects, so that one can be animated while the other serves as a comparison.
// The engine member must stay declared before the manager reference, because members are
// initialised in that order and Install needs a built engine.
struct TweenTest : ::testing::Test {
    TweenTest() : manager(Install(engine)) {
        a = engine.world().CreateObject("A");
        b = engine.world().CreateObject("B");
    }
    // Steps whole frames until the time is covered; the last one is not shortened. The small
    // margin stops rounding from adding a frame: 50 steps of 0.01f add up to just under 0.5, and
    // without it a 51st would run.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (double t = 0.0; t < seconds - 1e-6; t += dt)
            engine.Frame(dt);
    }
    engine::Vec3 Pos(GameObject* go) const { return go->transform().localPosition(); }

    engine::Engine engine;
    TweenManager& manager;
    GameObject* a;
    GameObject* b;
};

TEST_F(TweenTest, ATweenEndsExactlyAtItsEndValueWhateverTheFrameTimes) {
    // Frame times are repeated in a cycle. The 0.25 s steps do not divide the durations evenly, so
    // ends fall inside a frame, and the 0.0001 s step checks very small advances.
    const std::vector<std::vector<float>> patterns = {
        {1.0f / 60.0f}, {0.033f, 0.011f, 0.2f, 0.007f}, {0.25f}, {0.0999f, 0.0001f}};
    const Ease eases[] = {Ease::OutQuad, Ease::Linear, Ease::InOutBack, Ease::OutElastic, Ease::InBounce};
    const engine::Vec3 end(1.1f, -2.3f, 0.7f);
    for (const auto& pattern : patterns) {
        for (Ease ease : eases) {
            a->transform().SetLocalPosition(engine::Vec3(0.0f));
            // The getter and setter refer to this loop-local variable, so the tween has to finish
            // within the iteration. The activeCount check below shows that nothing is left
            // pointing at it.
            float value = 5.0f;
            int completions = 0;
            MoveLocal(a->transform(), end, 0.37f).SetEase(ease).SetLoops(2).OnComplete([&] {
                ++completions;
            });
            To([&] { return value; }, [&](float v) { value = v; }, 0.3f, 0.53f).SetEase(ease);
            // Must outlast the longest tween, two loops of 0.37 s; even the 1/60 s pattern covers
            // about 6.7 s.
            for (size_t i = 0; i < 400; ++i)
                engine.Frame(pattern[i % pattern.size()]);
            EXPECT_EQ(Pos(a), end);
            EXPECT_EQ(value, 0.3f);
            // One call for the whole tween, not one for each of its two loops.
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(manager.activeCount(), 0);
        }
    }
}

TEST_F(TweenTest, APunchEndsWhereItStartedAndCanBeReplayed) {
    a->transform().SetLocalScale({1, 2, 1});
    // Without SetAutoKill(false) the finished tween would be dropped, and the handle could not be
    // asked IsComplete or restarted below.
    Tween punch = PunchScale(a->transform(), {0.4f, 0.4f, 0.4f}, 0.2f, 1, 1.0f).SetAutoKill(false);
    float biggest = 0.0f, smallest = 10.0f;
    for (int i = 0; i < 30; ++i) {
        engine.Frame(0.01f);
        biggest = std::max(biggest, a->transform().localScale().x);
        smallest = std::min(smallest, a->transform().localScale().x);
    }
    // The punch adds up to 0.4 to a scale of 1, so the peak lies near 1.4.
    EXPECT_GT(biggest, 1.3f);   // out towards the punch
    EXPECT_LT(smallest, 0.9f);  // and back past the start
    EXPECT_EQ(a->transform().localScale(), engine::Vec3(1, 2, 1));
    EXPECT_TRUE(punch.IsComplete());
    // Replayed from its first start value even when the scale has been changed since.
    a->transform().SetLocalScale({3, 3, 3});
    punch.Restart();
    engine.Frame(0.05f);
    // The y scale starts at 2 and swings out by up to 0.4. A replay that began from the changed
    // scale of 3 would break the upper bound.
    EXPECT_GT(a->transform().localScale().y, 2.0f);
    EXPECT_LT(a->transform().localScale().y, 2.5f);
    Run(0.3f);
    EXPECT_EQ(a->transform().localScale(), engine::Vec3(1, 2, 1));
}

TEST_F(TweenTest, ASequenceRunsStepsAndCallbacksInOrderEvenInOneJump) {
    Log log;
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    float x = 0.0f, y = 0.0f;
    Sequence s = MakeSequence();
    // The timeline is: x to 1 from 0 to 0.1 s, a callback at 0.1, a gap until 0.15, then x to 3
    // until 0.25 with y joined from 0.15 to 0.2. "start" is inserted at 0 although it is added
    // late, and "end" sits at 0.25.
    s.Append(To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f).OnComplete(note("x done")))
        .AppendCallback(note("after x"))
        .AppendInterval(0.05f)
        .Append(To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 0.1f).OnComplete(note("x again")))
        .Join(To([&] { return y; }, [&](float v) { y = v; }, 2.0f, 0.05f).OnComplete(note("y done")))
        .InsertCallback(0.0f, note("start"))
        .AppendCallback(note("end"));
    s.OnComplete(note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    // Stops inside the gap, after the callback at 0.1 s and before the second pair of tweens.
    engine.Frame(0.12f);
    EXPECT_EQ(log, (Log{"start", "x done", "after x"}));
    EXPECT_EQ(x, 1.0f);
    engine.Frame(0.25f);  // past everything else at once
    // Order follows time, not the order of the calls: y ends at 0.2 s, before x at 0.25 s. The
    // sequence's own completion comes after its last callback.
    EXPECT_EQ(log, (Log{"start", "x done", "after x", "y done", "x again", "end", "sequence done"}));
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_FALSE(s.IsActive());
}

// The in-game form's blink: two fades of one value, looped without end.
TEST_F(TweenTest, AnEndlessSequenceRestartsFromTheStartEachLoop) {
    float alpha = 1.0f;
    int loops = 0;
    Sequence blink = MakeSequence();
    blink.Append(To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.05f))
        .Append(To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.1f, 0.05f))
        .AppendCallback([&] { ++loops; })
        .SetLoops(-1);
    std::vector<float> atLoopStart;
    for (int i = 0; i < 100; ++i) {
        engine.Frame(0.01f);
        // A loop lasts 0.1 s, ten frames, so each sample falls just inside the first fade. A loop
        // that began from the 0.1 left by the one before would fail the check.
        if (i % 10 == 0)
            atLoopStart.push_back(alpha);
    }
    // One second holds ten loops; the bound leaves room for rounding to keep the tenth from
    // finishing.
    EXPECT_GE(loops, 9);
    for (float v : atLoopStart)
        EXPECT_NEAR(v, 1.0f, 1e-4f);  // the first fade holds 1, so each loop starts bright
    blink.Pause();
    float held = alpha;
    Run(0.2f);
    EXPECT_EQ(alpha, held);
    blink.Play();
    Run(0.03f);
    EXPECT_NE(alpha, held);
    EXPECT_TRUE(blink.IsActive());
}

TEST_F(TweenTest, RestartRunsTheDelayAgain) {
    Tween t =
        MoveLocal(a->transform(), {2, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    Run(0.25f);
    EXPECT_EQ(Pos(a).x, 0.0f);  // still waiting
    Run(2.0f);
    EXPECT_EQ(Pos(a).x, 2.0f);
    t.Restart();
    engine.Frame(0.01f);
    EXPECT_EQ(Pos(a).x, 0.0f);  // back at the start at once
    Run(0.4f, 0.01f);
    EXPECT_EQ(Pos(a).x, 0.0f);  // and waiting the delay again
    Run(0.6f, 0.01f);
    // Since the restart 0.01 + 0.4 + 0.6 = 1.01 s have passed. Less the 0.5 s delay, that is 0.51
    // s of a 1 s linear move to 2, so x is about 1.02.
    EXPECT_NEAR(Pos(a).x, 1.0f, 0.03f);
    t.Restart(false);
    Run(0.5f, 0.01f);
    EXPECT_NEAR(Pos(a).x, 1.0f, 0.03f);  // no delay this time
}

TEST_F(TweenTest, KillAllStopsEveryTween) {
    int called = 0;
    Tween m = MoveLocal(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++called; });
    Sequence s = MakeSequence();
    s.Append(MoveLocal(b->transform(), {0, 5, 0}, 1.0f)).AppendCallback([&] { ++called; }).SetLoops(-1);
    Run(0.2f);
    engine::Vec3 pa = Pos(a), pb = Pos(b);
    // The sequence counts as one, and the move inside it is not counted separately.
    EXPECT_EQ(KillAll(), 2);
    Run(2.0f);
    EXPECT_EQ(Pos(a), pa);
    EXPECT_EQ(Pos(b), pb);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(m.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(manager.activeCount(), 0);
    // Calls on a killed tween are harmless.
    m.Restart();
    m.Play();
    s.Append(MoveLocal(a->transform(), {1, 1, 1}, 0.1f));
    Run(0.5f);
    EXPECT_EQ(called, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int called = 0;
    Tween m = MoveLocal(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++called; });
    Run(0.1f);
    // No frame runs after this, so both the jump to the end and the completion callback have to
    // happen inside Kill.
    m.Kill(true);
    EXPECT_EQ(Pos(a), engine::Vec3(5, 0, 0));
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, PausingByTargetLeavesOtherTweensRunning) {
    // The returned handles are dropped: the tweens run on without them and are found by their
    // target below.
    MoveLocal(a->transform(), {1, 0, 0}, 1.0f);
    Scale(a->transform(), 2.0f, 1.0f);
    MoveLocal(b->transform(), {1, 0, 0}, 1.0f);
    Run(0.25f);
    engine::Vec3 held = Pos(a);
    EXPECT_EQ(PauseTweensOf(a->transform()), 2);
    Run(0.25f);
    EXPECT_EQ(Pos(a), held);
    // By now b has moved for 0.5 s and a for 0.25 s.
    EXPECT_GT(Pos(b).x, held.x);
    EXPECT_EQ(PlayTweensOf(*a), 2);  // a game object stands for its transform
    Run(1.0f);
    EXPECT_EQ(Pos(a), engine::Vec3(1, 0, 0));
    EXPECT_EQ(a->transform().localScale(), engine::Vec3(2.0f));
}

// The survivor's jump into the helicopter: a path starting at the current position.
TEST_F(TweenTest, APathMovePassesThroughItsPointsAtAnEvenSpeed) {
    a->transform().SetLocalPosition({0, 0, 0});
    std::vector<engine::Vec3> points{
        {0, 0, 0}, {-2.1f, -1.8f, 0.2f}, {-1.45f, -0.38f, 0.2f}, {-0.09f, -0.39f, 0.16f}};
    bool done = false;
    PathLocal(a->transform(), points, 3.0f, PathType::Linear, 10).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    std::vector<float> nearest(points.size(), 1e9f);
    std::vector<float> steps;
    engine::Vec3 last = Pos(a);
    // The 3 s path takes 300 frames of 0.01 s; one more covers rounding in the summed time.
    for (int i = 0; i < 301; ++i) {
        engine.Frame(0.01f);
        for (size_t k = 0; k < points.size(); ++k)
            nearest[k] = std::min(nearest[k], glm::length(Pos(a) - points[k]));
        steps.push_back(glm::length(Pos(a) - last));
        last = Pos(a);
    }
    // The path is about 5.70 long, so a frame covers about 0.019. The frame nearest to a corner is
    // then about half a step away at most, which keeps it under 0.02 unless the corner is cut.
    for (float n : nearest)
        EXPECT_LT(n, 0.02f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Pos(a), points.back());
    // Straight segments at one speed: every step of a linear ease covers the same distance.
    float total = 0.0f;
    for (size_t k = 1; k < points.size(); ++k)
        total += glm::length(points[k] - points[k - 1]);
    // Leaves out the last frames, where the move ends and the step may be short. A step across a
    // corner is also a little shorter than the path it covers, and the tolerance takes that up.
    for (size_t i = 0; i < 299; ++i)
        EXPECT_NEAR(steps[i], total / 300.0f, 0.004f) << i;

    // Curved, the path still goes through every point.
    b->transform().SetLocalPosition({0, 0, 0});
    // The list leaves out the start here: the path runs from the current position, the origin,
    // through these three points.
    PathLocal(b->transform(), {{1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, 1.0f, PathType::CatmullRom, 20)
        .SetEase(Ease::Linear);
    float nearMiddle = 1e9f;
    for (int i = 0; i < 200; ++i) {
        engine.Frame(0.005f);
        nearMiddle = std::min(nearMiddle, glm::length(Pos(b) - engine::Vec3(1, 1, 0)));
    }
    EXPECT_LT(nearMiddle, 0.02f);
    EXPECT_EQ(Pos(b), engine::Vec3(0, 1, 1));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsSafely) {
    int called = 0;
    Tween m = MoveLocal(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++called; });
    Sequence s = MakeSequence();
    s.Append(Scale(b->transform(), 2.0f, 0.5f)).AppendCallback([&] { ++called; }).SetLoops(-1);
    Run(0.1f);
    engine.world().Destroy(a);
    engine.world().Destroy(b);
    Run(2.0f);
    EXPECT_FALSE(m.IsActive());
    EXPECT_FALSE(s.IsActive());  // an endless sequence must not outlive what it animates
    EXPECT_EQ(called, 0);
    EXPECT_EQ(manager.activeCount(), 0);

    // Destroyed at once from inside a callback, in the middle of a sequence's frame.
    GameObject* c = engine.world().CreateObject("C");
    // The callback at time 0 destroys the target of the step that follows it, so the sequence has
    // to notice the loss between two steps of one frame. The move itself is built while the object
    // still exists.
    Sequence s2 = MakeSequence();
    s2.AppendCallback([&] {
          engine.world().DestroyImmediate(c);
      }).Append(MoveLocal(c->transform(), {1, 1, 1}, 0.1f));
    Run(0.5f);
    EXPECT_FALSE(s2.IsActive());
}

TEST_F(TweenTest, ScaledGameTimeUnlessAskedOtherwise) {
    // A static setting that outlives this test, so it is put back to 1 at the end.
    engine::Time::timeScale = 0.5f;
    MoveLocal(a->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    MoveLocal(b->transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled(true);
    Run(0.5f, 0.01f);
    // Half a second at half speed is 0.25 s of game time; the tolerance is about one frame of 0.01
    // s.
    EXPECT_NEAR(Pos(a).x, 0.25f, 0.011f);
    EXPECT_NEAR(Pos(b).x, 0.5f, 0.011f);
    engine::Time::timeScale = 1.0f;
}

TEST_F(TweenTest, YoyoLoopsComeBackAndCompleteOnce) {
    int completions = 0;
    MoveLocal(a->transform(), {4, 0, 0}, 0.5f).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Each pass takes 0.5 s, so this is half-way through the second one, on the way back.
    Run(0.75f, 0.01f);
    EXPECT_GT(Pos(a).x, 0.5f);
    EXPECT_LT(Pos(a).x, 4.0f);
    Run(1.5f, 0.01f);
    // Four passes are an even number, so the move ends where it began, after 2 s of the 2.25 s
    // run.
    EXPECT_EQ(Pos(a), engine::Vec3(0, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ShakesEndWhereTheyStartedAndOverlappingShakesDoNotDrift) {
    a->transform().SetLocalPosition({0, 10, 0});
    ShakePosition(a->transform(), 1.0f, {1, 1, 0}, 10, 90, false, true);
    ShakeRotation(a->transform(), 1.0f, {1, 3, 1}, 10, 90, true);
    float farthest = 0.0f;
    bool moved = false;
    // Covers 0.4 s of the 1 s shakes, so both are still running when the second pair begins.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(0.01f);
        engine::Vec3 off = Pos(a) - engine::Vec3(0, 10, 0);
        EXPECT_EQ(off.z, 0.0f);  // no strength on z
        farthest = std::max(farthest, glm::length(off));
        moved = moved || engine::math::Angle(a->transform().localRotation(), engine::math::Identity()) > 0.1f;
    }
    EXPECT_GT(farthest, 0.2f);
    // No offset may be longer than the strength vector (1, 1, 0), whose length is the square root
    // of 2.
    EXPECT_LE(farthest, std::sqrt(2.0f) + 1e-4f);
    EXPECT_TRUE(moved);
    // A second shake while the first one is still off-centre.
    ShakePosition(a->transform(), 0.8f, {1, 1, 0});
    ShakeRotation(a->transform(), 0.8f, {1, 3, 1});
    // The first pair ends 1 s after the start and the second at 1.2 s, so the last to finish began
    // off-centre. Taking that place as its rest position would leave the object displaced.
    Run(1.5f);
    EXPECT_EQ(Pos(a), engine::Vec3(0, 10, 0));
    EXPECT_LT(engine::math::Angle(a->transform().localRotation(), engine::math::Identity()), 1e-3f);
    EXPECT_EQ(manager.activeCount(), 0);
}

TEST_F(TweenTest, ZeroDurationAndRotations) {
    RotateLocal(a->transform(), {0, 90, 0}, 0.0f);
    engine.Frame(0.01f);
    EXPECT_LT(engine::math::Angle(a->transform().localRotation(), engine::math::Euler(0, 90, 0)), 1e-3f);
    b->transform().SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 degrees is 20 the short way, so half the time gives 0; the long way would be
    // at 180.
    RotateLocal(b->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f, 0.01f);
    // The short way: through 0, not back through 180.
    EXPECT_LT(engine::math::Angle(b->transform().localRotation(), engine::math::Identity()), 1.0f);
}

TEST_F(TweenTest, ASequenceTakesOnlyFreshTweensAndChangesOnlyBeforeItStarts) {
    Tween running = MoveLocal(a->transform(), {1, 0, 0}, 1.0f);
    Run(0.1f);
    Sequence s = MakeSequence();
    s.Append(running);  // already moving: refused, and it keeps going by itself
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    s.AppendInterval(0.5f);
    Run(0.1f);
    s.AppendInterval(0.5f);  // started: refused
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Run(1.0f);
    // Shows that the refused tween was left to finish its 1 s move alone.
    EXPECT_EQ(Pos(a), engine::Vec3(1, 0, 0));
}

}  // namespace
}  // namespace tween
