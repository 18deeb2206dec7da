#include "app/game_app.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/demo_spin.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/script_input.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace app {
namespace {

constexpr const char* kDemoScene = "Assets/GameMain/Scenes/Demo.json";
constexpr double kDefaultHeadlessSeconds = 60.0;

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// Mirrors log lines into the trace while it is open.
class TraceLogSink {
public:
    TraceLogSink() {
        id_ = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
            engine::Trace::Write("log", {{"level", engine::LogLevelName(level)}, {"text", text}});
        });
    }
    ~TraceLogSink() { engine::Log::RemoveSink(id_); }

private:
    int id_;
};

void RegisterComponents() {
    RegisterAppComponents();
}

int Validate(const engine::ContentRoot& content) {
    namespace fs = std::filesystem;
    engine::Engine engine;
    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    int faults = 0, files = 0;
    for (const char* folder : {"Assets/GameMain/Scenes", "Assets/GameMain/Prefabs"}) {
        fs::path dir = content.Resolve(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json")
                continue;
            std::string rel = fs::relative(entry.path(), content.root()).generic_string();
            ++files;
            try {
                loader.Validate(rel, engine.world());
            } catch (const engine::ContentError& e) {
                std::cerr << e.what() << "\n";
                ++faults;
            }
        }
    }
    std::cout << "content: " << files << " files checked, " << faults << " with faults\n";
    return faults == 0 ? 0 : 2;
}

}  // namespace

int RunGame(Options o) {
    ResolveDefaults(o);
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(o.logLevel, level);
    engine::Log::SetStderrLevel(level);

    if (!o.trace.empty()) {
        std::string error;
        if (!engine::Trace::Open(o.trace, error)) {
            std::cerr << "rotorwatch: " << error << "\n";
            return 2;
        }
    }
    TraceLogSink traceLog;
    struct TraceCloser {
        ~TraceCloser() { engine::Trace::Close(); }
    } closeTrace;

    engine::ContentRoot content(o.content);
    engine::ContentRoot::SetCurrent(&content);
    RegisterComponents();
    if (o.validateContent)
        return Validate(content);

    std::unique_ptr<engine::ScriptInput> script;
    try {
        if (!o.script.empty())
            script = std::make_unique<engine::ScriptInput>(engine::ScriptInput::Load(o.script));
    } catch (const engine::ContentError& e) {
        std::cerr << "rotorwatch: " << e.what() << "\n";
        return 2;
    }

    bool headless = o.headless || !DisplayAvailable();
    if (!o.headless && headless)
        engine::Log::Info("no display: running headless");
    if (!headless) {
        engine::Log::Warning("this build has no window yet: running headless");
        headless = true;
    }

    engine::Random::Seed(o.seed);
    engine::Engine engine;
    if (script) {
        script->SetObserver([](const std::string& what) {
            engine::Trace::Write("input", {{"action", what}});
        });
        engine.AddInputSource(script.get());
    }

    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    try {
        engine::Scene& scene = engine.world().CreateScene("Demo");
        engine.world().SetActiveScene(scene);
        loader.LoadInto(kDemoScene, scene);
        engine::Trace::Write("scene", {{"op", "loaded"}, {"asset", kDemoScene}});
    } catch (const engine::ContentError& e) {
        std::cerr << "rotorwatch: " << e.what() << "\n";
        return 2;
    }

    double seconds = o.seconds.value_or(o.frames ? 0.0 : kDefaultHeadlessSeconds);
    std::int64_t frames = o.frames.value_or(0);
    while (true) {
        if (frames > 0 && engine::Time::frameCount >= frames)
            break;
        if (seconds > 0.0 && engine::Time::unscaledTime + 1e-9 >= seconds)
            break;
        if (engine.QuitRequested())
            break;
        engine.Frame(static_cast<float>(o.dt));
    }
    engine::Log::Info("run ended after {} frames, {:.2f} s", engine::Time::frameCount,
                      engine::Time::unscaledTime);
    return 0;
}

}  // namespace app
