/*
 * Has components, stage hooks and routines append their names to one shared list, then compares
 * that list with the expected sequence after calls to Frame. Recorder supplies the names for the
 * lifecycle hooks and, once recordFrames is set, for the frame hooks; small local components cover
 * types that override only some hooks. Frame lengths are picked against a fixed step of 0.02 s,
 * which the step counts below bear out, so that FixedUpdate comes due only where a test allows for
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "recorder.h"

namespace engine {
namespace {

using testing_support::Recorder;
using Log = std::vector<std::string>;

TEST(Hooks, AwakeAndEnableAtCreationStartBeforeTheFirstUpdate) {
    Log log;  // outlives the engine: teardown hooks still write to it
    Engine engine;
    GameObject* a = engine.world().CreateObject("A");
    GameObject* b = engine.world().CreateObject("B");
    // Awake and OnEnable have already run when AddComponent returns, so the flag comes too late
    // for them, but it gates only the frame hooks and is set in time for the first Frame.
    a->AddComponent<Recorder>(&log)->recordFrames = true;
    b->AddComponent<Recorder>(&log)->recordFrames = true;
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    log.clear();
    engine.Frame(0.01f);  // shorter than a fixed step: no FixedUpdate
    EXPECT_EQ(log, (Log{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST(Hooks, InactiveObjectsWakeWhenFirstActivated) {
    Log log;  // outlives the engine: teardown hooks still write to it
    Engine engine;
    GameObject* parent = engine.world().CreateObject("P");
    parent->SetActive(false);
    GameObject* child = engine.world().CreateObject("C");
    child->transform().SetParent(&parent->transform());
    // Added before the parent's component on purpose: the order expected on activation still puts
    // the parent first, so it does not follow the order of adding.
    child->AddComponent<Recorder>(&log);
    parent->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // No Awake this time: it runs once for a component, while OnDisable and OnEnable follow each
    // change of the parent's state.
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
    log.clear();
    // A disabled component gets no frame hooks and no second Start.
    auto* r = child->GetComponent<Recorder>();
    r->recordFrames = true;
    engine.Frame(0.01f);
    r->SetEnabled(false);
    // Two frames of 0.01 reach the 0.02 s fixed step here, while C is disabled, so no FixedUpdate
    // shows up in the list.
    engine.Frame(0.01f);
    r->SetEnabled(true);
    engine.Frame(0.01f);
    EXPECT_EQ(log, (Log{"P.Start", "C.Start", "C.Update", "C.LateUpdate", "C.OnDisable", "C.OnEnable",
                        "C.Update", "C.LateUpdate"}));
}

// The whole frame order, stage hooks and routine waits included.
TEST(FrameLoop, RunsTheStagesInOrder) {
    Log log;  // outlives the engine: teardown hooks still write to it
    Engine engine;
    // The returned hook keeps a reference to the list and the bare pointer, not a copy of the
    // text, so pass string literals.
    auto note = [&log](const char* s) { return [&log, s] { log.push_back(s); }; };
    engine.AddHook(Stage::Input, note("input"));
    engine.AddHook(Stage::FixedStep, note("physics"));
    engine.AddHook(Stage::Framework, note("framework"));
    engine.AddHook(Stage::Tweens, note("tweens"));
    engine.AddHook(Stage::Render, note("render"));

    // Start here replaces Recorder's and launches three routines, each parked at a different point
    // of the frame. Fixed and Frame resume once and end; End loops and so resumes at the close of
    // each frame.
    struct Waiter : Recorder {
        using Recorder::Recorder;
        void Start() override {
            StartRoutine(Fixed());
            StartRoutine(Frame());
            StartRoutine(End());
        }
        Routine Fixed() {
            co_await WaitForFixedUpdate{};
            Note("fixedResume");
        }
        Routine Frame() {
            co_await NextFrame{};
            Note("frameResume");
        }
        Routine End() {
            while (true) {
                co_await WaitForEndOfFrame{};
                Note("endResume");
            }
        }
    };
    GameObject* go = engine.world().CreateObject("W");
    go->AddComponent<Waiter>(&log)->recordFrames = true;
    engine.Frame(0.016f);  // starts routines in Start; the fixed wait comes next frame
    log.clear();
    // The first frame leaves 0.016 s unspent, so 0.046 s is due now: two steps of 0.02 run inside
    // this frame and 0.006 s carries over.
    engine.Frame(0.03f);  // one fixed step (0.016 + 0.03 = 0.046 -> two steps in total by now)
    // Fixed resumes after the physics hook of the first step only, as it waits once. The NextFrame
    // wait resumes between Update and the tweens, the end-of-frame wait after render.
    EXPECT_EQ(log, (Log{"input", "W.FixedUpdate", "physics", "W.fixedResume", "W.FixedUpdate", "physics",
                        "framework", "W.Update", "W.frameResume", "tweens", "W.LateUpdate", "render",
                        "W.endResume"}));
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    Engine engine;
    int steps = 0;
    engine.AddHook(Stage::FixedStep, [&] { ++steps; });
    for (int i = 0; i < 50; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(steps, 50);
    Time::timeScale = 0.5f;
    steps = 0;
    for (int i = 0; i < 50; ++i)
        engine.Frame(0.02f);
    // Each frame adds 0.02 * 0.5 = 0.01 s of scaled time, so a step comes due every second frame:
    // 25 in 50.
    EXPECT_EQ(steps, 25);
    Time::timeScale = 0.0f;
    steps = 0;
    for (int i = 0; i < 50; ++i)
        engine.Frame(0.02f);
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.02f);
    // Unscaled time counts all 150 frames: 150 * 0.02 = 3.0. Scaled time gets 1.0 from the first
    // run, 0.5 from the second and nothing at scale 0.
    EXPECT_NEAR(Time::unscaledTime, 3.0, 1e-6);
    EXPECT_NEAR(Time::time, 1.5, 1e-6);
}

// Types that override some frame hooks and not others, for the per-hook walks.
struct Updates : Component {
    explicit Updates(Log* l) : log(l) {}
    void Update() override { log->push_back(gameObject()->name() + ".Update"); }
    Log* log;
};
struct LateUpdates : Component {
    explicit LateUpdates(Log* l) : log(l) {}
    void LateUpdate() override { log->push_back(gameObject()->name() + ".LateUpdate"); }
    Log* log;
};
// Update comes from the base class and LateUpdate from this one; both must be found.
struct UpdatesBoth : Updates {
    using Updates::Updates;
    void LateUpdate() override { log->push_back(gameObject()->name() + ".LateUpdate"); }
};
struct NoHooks : Component {};

TEST(FrameLoop, EachHookReachesTheComponentsThatHaveItInEnablingOrder) {
    Log log;
    Engine engine;
    World& world = engine.world();
    auto make = [&](const char* name) { return world.CreateObject(name); };
    Updates* a = make("A")->AddComponent<Updates>(&log);
    make("B")->AddComponent<NoHooks>();
    make("C")->AddComponent<LateUpdates>(&log);
    make("D")->AddComponent<UpdatesBoth>(&log);
    make("E")->AddComponent<Updates>(&log);
    for (int frame = 0; frame < 2; ++frame) {
        log.clear();
        engine.Frame(0.005f);
        EXPECT_EQ(log, (Log{"A.Update", "D.Update", "E.Update", "C.LateUpdate", "D.LateUpdate"})) << frame;
    }

    a->SetEnabled(false);
    a->SetEnabled(true);  // enabled again: last in the order now
    GameObject* f = make("F");
    f->AddComponent<NoHooks>();
    f->AddComponent<LateUpdates>(&log);
    make("G")->AddComponent<UpdatesBoth>(&log);
    log.clear();
    engine.Frame(0.005f);
    // A moves behind E but stays ahead of G, which was enabled later. F shows that a component
    // without hooks does not hide its neighbour on the same object.
    EXPECT_EQ(log, (Log{"D.Update", "E.Update", "A.Update", "G.Update", "C.LateUpdate", "D.LateUpdate",
                        "F.LateUpdate", "G.LateUpdate"}));
}

TEST(FrameLoop, ObjectsCreatedDuringUpdateStartOnTheNextWalk) {
    Log log;  // outlives the engine: teardown hooks still write to it
    Engine engine;
    struct Spawner : Component {
        Log* log;
        explicit Spawner(Log* l) : log(l) {}
        void Update() override {
            // Without this guard the second frame would create another object and log its Awake
            // and OnEnable too.
            if (!spawned) {
                spawned = true;
                world().CreateObject("New")->AddComponent<Recorder>(log)->recordFrames = true;
            }
        }
        bool spawned = false;
    };
    engine.world().CreateObject("S")->AddComponent<Spawner>(&log);
    engine.Frame(0.005f);
    EXPECT_EQ(log, (Log{"New.Awake", "New.OnEnable"}));  // no LateUpdate before its Start
    log.clear();
    engine.Frame(0.005f);
    EXPECT_EQ(log, (Log{"New.Start", "New.Update", "New.LateUpdate"}));
}

}  // namespace
}  // namespace engine
