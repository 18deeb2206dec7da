#pragma once
// Everything one run of the game needs, put together in order: the engine and its modules, the
// framework, the game's registries and components, the start scene and the procedure chain. The
// binary and the whole-game tests both drive it frame by frame.

#include <memory>
#include <string>

#include "app/options.h"

namespace engine {
class ContentRoot;
class Engine;
class EventSystem;
class RenderSystem;
class SceneLoader;
class ScriptInput;
class Window;
}  // namespace engine

namespace framework {
class Framework;
class SoundBackend;
}  // namespace framework

namespace ZorSpace {
class UserComponent;
}

namespace app {

class ProcedurePreload;

class GameRuntime {
public:
    static constexpr const char* kStartScene = "Assets/GameMain/Scenes/Start.json";

    GameRuntime();
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Builds the run from resolved options. False with `error` set when content, the script or the
    /// window cannot be set up (nothing is left half-running then).
    bool Start(const Options& options, std::string& error);
    /// One frame of `dt` real seconds.
    void Frame(float dt);
    /// True once the run should end: a quit from the window or script, or a failed preload.
    bool Finished() const;
    /// Set when the preload failed (the run cannot go on).
    std::string Failure() const;

    engine::Engine& engine() { return *engine_; }
    framework::Framework& framework() { return *framework_; }
    engine::RenderSystem* renderer() { return renderer_.get(); }
    engine::Window* window() { return window_.get(); }
    bool headless() const { return headless_; }
    /// Set when Start failed because the window or its OpenGL context could not be made.
    bool windowFailed() const { return windowFailed_; }
    /// Frames advance by the fixed --dt (headless, or drawing into a window nobody sees).
    bool fixedFrameTime() const { return headless_ || hiddenWindow_; }

private:
    void InstallModules(const Options& o);
    void BindGameEntry();

    bool headless_ = true;
    bool hiddenWindow_ = false;
    bool windowFailed_ = false;
    int levels_ = 0;
    std::unique_ptr<engine::ContentRoot> content_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<framework::SoundBackend> sound_;
    std::unique_ptr<engine::RenderSystem> renderer_;
    std::unique_ptr<engine::EventSystem> events_;
    std::unique_ptr<framework::Framework> framework_;
    std::unique_ptr<ZorSpace::UserComponent> user_;
    std::unique_ptr<engine::ScriptInput> script_;
    ProcedurePreload* preload_ = nullptr;
};

/// Registers every component type content files can name (once per process).
void RegisterAllComponents();

}  // namespace app
