/*
 * Builds one run of the game from its options, steps it frame by frame and tells when it is over.
 * Start must return true before Frame or Finished is called, since both use the engine it creates.
 * Start opens the window if one is wanted, then has the engine's modules installed, builds the
 * framework on top of them, loads the start scene and starts the procedures. GameEntry is global
 * and holds pointers into this run, so the destructor clears it on the way down.
 */
#include "app/game_runtime.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/audio_sound_backend.h"
#include "app/startup_procedures.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/null_audio.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/script_input.h"
#include "engine/core/trace.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_tree.h"
#include "framework/framework.h"
#include "framework/log.h"
#include "framework/procedure_manager.h"
#include "framework/sound_backend.h"
#include "game/data/content_names.h"
#include "game/data/level_scene_reader.h"
#include "game/data/user_component.h"
#include "game/flow/game.h"
#include "game/flow/procedure_main.h"
#include "game/game_entry.h"
#include "game/game_registry.h"
#include "game/platform/analytics_event_log.h"
#include "game/platform/face_book_component.h"
#include "game/platform/native_component.h"
#include "game/platform/zor_game_analytics.h"
#include "libs/fracture/breakable.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "libs/touch/touch_manager.h"
#include "libs/tween/tween_manager.h"

namespace app {

// The static flag makes later calls return at once, so several runtimes in one process can each
// call this from Start.
void RegisterAllComponents() {
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    spline::RegisterSplineComponents();
    fracture::RegisterFractureComponents();
    ZorSpace::RegisterGameTypes();
    // Mesh colliders take their hull from the object's rendered mesh.
    engine::MeshCollider::SetMeshSource([](const engine::GameObject& go, engine::MeshData& out) {
        std::shared_ptr<const engine::Mesh> mesh = engine::ObjectMesh(go);
        // An object without a mesh reports false and leaves `out` untouched.
        if (!mesh)
            return false;
        out.vertices = mesh->vertices;
        out.indices = mesh->indices;
        return true;
    });
}

GameRuntime::GameRuntime() = default;

// Also cleans up after a Start that failed part way, when later members are still null. The
// members not reset here (script, events, sound, loader, content) go after this body, in reverse
// order of declaration. They therefore outlive the engine and framework, which were handed plain
// pointers to some of them.
GameRuntime::~GameRuntime() {
    // The framework goes before the engine: its shutdown destroys pooled objects through the world.
    if (framework_)
        framework_->Shutdown();
    framework_.reset();
    // GameEntry::User points at the object user_ owns, so the entry is cleared before that object
    // is deleted.
    ZorSpace::GameEntry::Clear();
    user_.reset();
    engine_.reset();
    renderer_.reset();
    window_.reset();
    // Another runtime may have made its own root current since; only this run's root is withdrawn.
    if (content_ && &engine::ContentRoot::Current() == content_.get())
        engine::ContentRoot::SetCurrent(nullptr);
}

bool GameRuntime::Start(const Options& o, std::string& error) {
    try {
        content_ = std::make_unique<engine::ContentRoot>(o.content);
        engine::ContentRoot::SetCurrent(content_.get());
        RegisterAllComponents();
        engine::LayerSettings::Load(*content_);
        if (!o.script.empty())
            script_ = std::make_unique<engine::ScriptInput>(engine::ScriptInput::Load(o.script));
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }

    headless_ = o.headless;
    // The bot ends its own levels, at the result form's button.
    levels_ = o.autoplay ? 0 : o.levels;
    ZorSpace::AnalyticsEventLog::SetSaveDirectory(o.saveDir);
    if (!headless_) {
        window_ = std::make_unique<engine::Window>();
        engine::WindowOptions wo;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // An unset variable and an empty one count alike: with DISPLAY="" and no WAYLAND_DISPLAY
        // the window is hidden. A hidden window is still a window, so headless_ stays false and
        // OpenGL is used, but frames advance by the fixed time.
        hiddenWindow_ = !((display && *display) || (wayland && *wayland));
        wo.hidden = hiddenWindow_;
        if (hiddenWindow_ || o.fps == 0)
            wo.vsync = false;  // nobody watches, or a benchmark wants every frame it can get
        if (o.windowWidth > 0) {
            wo.width = o.windowWidth;
            wo.height = o.windowHeight;
        }
        std::string why;
        bool opened = window_->Open(wo, why);
        // SDL falls back to its offscreen driver when the display cannot be reached: a window there
        // is one nobody sees, which is not what a window run asked for.
        if (opened && o.requireWindow && !hiddenWindow_ &&
            (window_->driver() == "offscreen" || window_->driver() == "dummy")) {
            why = "the display could not be reached (SDL chose its '" + window_->driver() + "' driver)";
            // Treated as a failed open from here on, so the required-window branch below reports
            // it and drops the window.
            opened = false;
        }
        if (!opened) {
            if (o.requireWindow) {
                windowFailed_ = true;
                error = "no window: " + why;
                window_.reset();
                return false;
            }
            engine::Log::Warning("no window ({}): running headless", why);
            // InstallModules goes by window_, not headless_, so the pointer must be null for it to
            // choose the silent audio and the null renderer.
            window_.reset();
            headless_ = true;
        }
    }

    // Seeded before the engine, its modules and the start scene exist, so random numbers drawn
    // while they are set up already follow the seed.
    engine::Random::Seed(o.seed);
    engine_ = std::make_unique<engine::Engine>();
    InstallModules(o);
    // InstallModules returns nothing; a null renderer is how it tells that OpenGL failed. It has
    // then returned early, without the input sources and the UI event hook, so the run cannot go
    // on.
    if (!headless_ && !renderer_) {
        windowFailed_ = true;
        error = "the window opened but OpenGL 3.3 did not start";
        return false;
    }

    loader_ = std::make_unique<engine::SceneLoader>(*content_, engine::ComponentRegistry::Instance());
    framework::FrameworkContext context{engine_->world(), *content_, *loader_, o.saveDir};
    // InstallModules made sound_, so it has to run before the context is filled. The framework
    // gets a plain pointer; ownership stays here.
    context.sound = sound_.get();
    framework_ = std::make_unique<framework::Framework>(context);
    if (!framework_->LoadGroups()) {
        error = std::string("cannot load the groups file '") + framework::Framework::kGroupsPath + "'";
        return false;
    }
    framework_->HookInto(*engine_);
    BindGameEntry();

    try {
        engine::Scene& start = engine_->world().CreateScene("Start");
        engine_->world().SetActiveScene(start);
        loader_->LoadInto(kStartScene, start);
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
    using ZorSpace::GameEntry;
    GameEntry::GameAnalytics = ZorSpace::ZorGameAnalytics::instance;
    // The lookup is by name and follows the scene load, which creates the objects. If none has
    // that name, both pointers keep their earlier values.
    if (engine::GameObject* entry = engine_->world().Find(ZorSpace::ContentNames::kGameEntry)) {
        GameEntry::FaceBook = entry->GetComponent<ZorSpace::FaceBookComponent>();
        GameEntry::Native = entry->GetComponent<ZorSpace::NativeComponent>();
    }

    framework::ProcedureManager& procedures = framework_->procedures();
    procedures.Add(std::make_unique<ProcedureLaunch>());
    procedures.Add(std::make_unique<ProcedureSplash>());
    auto preload = std::make_unique<ProcedurePreload>();
    // Kept for Finished and Failure, and taken before the move, which leaves `preload` null. The
    // procedure manager owns the object from then on.
    preload_ = preload.get();
    procedures.Add(std::move(preload));
    procedures.Add(std::make_unique<ZorSpace::ProcedureMain>());
    procedures.Start<ProcedureLaunch>();
    return true;
}

// Needs engine_ to exist and window_ to be settled: a window brings real audio, OpenGL and its own
// input, while none brings their null counterparts.
void GameRuntime::InstallModules(const Options& o) {
    engine::Engine& e = *engine_;
    engine::InstallPhysics(e);
    engine::InstallAnimators(e);
    tween::Install(e);
    touch::Install(e);

    // Headless runs stay silent and do not depend on the machine's sound devices.
    std::unique_ptr<engine::Audio> audio =
        window_ ? engine::Audio::Create()
                : std::unique_ptr<engine::Audio>(std::make_unique<engine::NullAudio>());
    sound_ = std::make_unique<AudioSoundBackend>(std::move(audio));

    if (window_) {
        std::string why;
        renderer_ = engine::RenderSystem::CreateGl(*window_, why);
        if (!renderer_) {
            engine::Log::Error("OpenGL did not start: {}", why);
            return;
        }
        // The engine keeps a pointer into the window, which is why the destructor resets the
        // engine first.
        e.AddInputSource(&window_->input());
    } else {
        // Each side falls back on its own: a width of 1280 with a height of 0 gives 1280 by the
        // default height.
        int w = o.windowWidth > 0 ? o.windowWidth : engine::Screen::kDefaultWidth;
        int h = o.windowHeight > 0 ? o.windowHeight : engine::Screen::kDefaultHeight;
        renderer_ = engine::RenderSystem::CreateNull(w, h);
    }
    renderer_->Attach(e.world());
    renderer_->SetScreenshotFolder(o.saveDir);
    // Nothing looks at a headless frame (no picture, no screenshot, the trace records no draws), so
    // none is built: the null renderer only gives the camera and the UI their screen size.
    if (window_)
        e.AddHook(engine::Stage::Render, renderer_->Hook(e.world()));

    if (script_) {
        // The locator outlives this function, so it captures the world's address by value rather
        // than the local reference `e`.
        engine::World* world = &e.world();
        script_->SetNodeLocator(
            [world](std::string_view name) { return engine::UiTree::FindNodeScreenPoint(*world, name); });
        script_->SetObserver([](const std::string& what) {
            engine::Trace::Write("input", {{"action", what}});
        });
        // Added with or without a window, so in a window run the script's input comes on top of
        // the window's own.
        e.AddInputSource(script_.get());
    }
    events_ = std::make_unique<engine::EventSystem>();
    // Capturing `this` relies on the runtime staying at one address, which its deleted copy
    // operations ensure.
    e.AddHook(engine::Stage::Input, [this] { events_->Process(engine_->world()); });
}

// Called once the framework exists, as the user component is built from its settings, config and
// events, and before the start scene loads.
void GameRuntime::BindGameEntry() {
    using ZorSpace::GameEntry;
    GameEntry::Bind(*framework_);
    user_ = std::make_unique<ZorSpace::UserComponent>(framework_->settings(), framework_->config(),
                                                      framework_->events());
    GameEntry::User = user_.get();
}

void GameRuntime::Frame(float dt) {
    engine_->Frame(dt);
}

// A quit or a failed preload ends the run whatever the level count. Otherwise levels_ = 3 keeps it
// going at 2 results and ends it at 3, while levels_ = 0 sets no limit. Game::Existing may give
// null, which counts as not finished.
bool GameRuntime::Finished() const {
    if (engine_->QuitRequested() || (preload_ && preload_->Failed()))
        return true;
    const ZorSpace::Game* game = ZorSpace::Game::Existing();
    return levels_ > 0 && game && game->ResultCount() >= levels_;
}

// Finished is true for a quit and for a failed preload alike; a text here tells the caller it was
// the preload.
std::string GameRuntime::Failure() const {
    return preload_ && preload_->Failed() ? preload_->Failure() : std::string();
}

}  // namespace app
