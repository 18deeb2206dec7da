/*
 * Advances the game one frame per call to Frame: it updates the shared Time values, polls input,
 * runs as many fixed steps as the saved-up scaled time covers, then goes through the
 * once-per-frame stages. Other modules take part through hooks stored per stage. Time too short
 * for a fixed step stays in accumulator_ for the next frame.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/time.h"

namespace engine {

Engine::Engine() : world_(std::make_unique<World>()) {
    Time::Reset();
    World::SetCurrent(world_.get());
}

// The world goes first, then the clock is reset if no world is current any more, so another
// engine's current world keeps its time.
Engine::~Engine() {
    world_.reset();
    if (World::Current() == nullptr)
        Time::Reset();
}

void Engine::AddHook(Stage stage, std::function<void()> fn) {
    hooks_[static_cast<int>(stage)].push_back(std::move(fn));
}

void Engine::AddInputSource(InputSource* source) {
    sources_.push_back(source);
}

bool Engine::QuitRequested() const {
    return std::any_of(sources_.begin(), sources_.end(), [](InputSource* s) { return s->QuitRequested(); });
}

void Engine::RunStage(Stage stage) {
    for (auto& fn : hooks_[static_cast<int>(stage)])
        fn();
}

void Engine::Frame(float unscaledDelta) {
    World& w = *world_;
    World::SetCurrent(&w);

    float dt = std::clamp(unscaledDelta, 0.0f, 0.25f);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;

    // Input.
    Input::BeginFrame();
    for (InputSource* s : sources_)
        s->Poll(Time::unscaledTime);
    RunStage(Stage::Input);

    // Fixed steps follow scaled time, so slow motion slows physics as well.
    accumulator_ += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
    while (accumulator_ >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.0f) {
        // At 0.25 scaled seconds and a step of 0.02, twelve steps are due: eight run and the other
        // 0.09 is dropped, so slow frames don't pile up more work.
        if (steps == kMaxFixedSteps) {
            accumulator_ = 0.0;
            break;
        }
        Time::inFixedStep = true;
        // Code run inside a step reads the step length from deltaTime; the frame's own value is
        // put back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        w.RunFixedUpdate();
        RunStage(Stage::FixedStep);
        w.routines().ResumeFixed();
        Time::fixedTime += Time::fixedDeltaTime;
        accumulator_ -= Time::fixedDeltaTime;
        ++steps;
    }
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;

    // Update: framework modules first, then scene components.
    RunStage(Stage::Framework);
    w.RunUpdate();

    w.routines().ResumeFrame();
    RunStage(Stage::Tweens);
    w.RunLateUpdate();
    RunStage(Stage::Render);
    w.routines().ResumeEndOfFrame();
    w.FlushDestroyed();
}

}  // namespace engine
