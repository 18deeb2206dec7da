#pragma once
// The frame loop. The order of one frame is written down once, in Engine::Frame:
//   input → fixed steps (FixedUpdate, physics step and triggers, WaitForFixedUpdate resumes)
//   → framework modules → Update → routine resumes → tweens → LateUpdate → render
//   → WaitForEndOfFrame resumes → deferred destruction.
// Modules below the engine's core (physics, tweens, renderer, framework) plug into the stages.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class InputSource;

enum class Stage {
    Input,      // after the input sources have been polled
    FixedStep,  // once per fixed step, after FixedUpdate: the physics step and its trigger calls
    Framework,  // before the components' Update
    Tweens,     // after the routines, before LateUpdate
    Render,     // after LateUpdate
    Count
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }

    /// Adds a function to a stage; functions of a stage run in the order they were added.
    void AddHook(Stage stage, std::function<void()> fn);
    /// The sources polled at the start of every frame, in the order added (not owned).
    void AddInputSource(InputSource* source);
    bool QuitRequested() const;

    /// Runs one frame of `unscaledDelta` real seconds (clamped to 0.25 s so a stall is no jump).
    void Frame(float unscaledDelta);

    /// At most this many fixed steps run in one frame; the rest of the time is dropped.
    static constexpr int kMaxFixedSteps = 8;

private:
    void RunStage(Stage stage);

    std::unique_ptr<World> world_;
    std::vector<std::function<void()>> hooks_[static_cast<int>(Stage::Count)];
    std::vector<InputSource*> sources_;
    double accumulator_ = 0.0;
};

}  // namespace engine
