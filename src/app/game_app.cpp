#include "app/game_app.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/content_validator.h"
#include "app/frame_pacer.h"
#include "app/game_runtime.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "framework/log.h"

namespace app {
namespace {

constexpr double kDefaultHeadlessSeconds = 60.0;
constexpr int kUnknownRefreshRate = 60;

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// The run's own exit code, or 1 when the trace it was asked for could not be written whole.
int EndRun(int code, bool tracing) {
    if (!tracing)
        return code;
    engine::Trace::Close();
    if (!engine::Trace::Failed())
        return code;
    std::cerr << "rotorwatch: the trace could not be written\n";
    return code != 0 ? code : 1;
}

int Run(Options& o) {
    ResolveDefaults(o);
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(o.logLevel, level);
    framework::Log::SetLevel(level);

    if (!o.trace.empty()) {
        std::string error;
        if (!engine::Trace::Open(o.trace, error)) {
            std::cerr << "rotorwatch: " << error << "\n";
            return 2;
        }
        framework::Log::RouteToTrace();
    }

    if (o.validateContent) {
        engine::ContentRoot content(o.content);
        engine::ContentRoot::SetCurrent(&content);
        int rc = ValidateContent(content, std::cout, std::cerr);
        engine::ContentRoot::SetCurrent(nullptr);
        return rc;
    }

    if (!o.headless && !DisplayAvailable()) {
        if (o.screenshot.empty()) {
            engine::Log::Info("no display: running headless");
            o.headless = true;
        } else {
            // A screenshot needs real pixels: render into a window nobody sees.
            engine::Log::Info("no display: rendering off screen for the screenshot");
        }
    }

    GameRuntime runtime;
    std::string error;
    if (!runtime.Start(o, error)) {
        std::cerr << "rotorwatch: " << error << "\n";
        return 2;
    }

    // A headless run needs an end; a windowed one ends when the window closes.
    double seconds =
        o.seconds.value_or(o.frames || !runtime.fixedFrameTime() ? 0.0 : kDefaultHeadlessSeconds);
    std::int64_t frames = o.frames.value_or(0);
    std::unique_ptr<FramePacer> pacer;
    if (!runtime.fixedFrameTime()) {
        const engine::Window& window = *runtime.window();
        int refresh = window.refreshRate() > 0 ? window.refreshRate() : kUnknownRefreshRate;
        // The default cap is the display's own rate, which a working vsync keeps already; a cap asked
        // for is kept by the pacer whatever the swap does.
        pacer = std::make_unique<FramePacer>(o.fps.value_or(refresh), window.vsync() && !o.fps);
        if (pacer->fps() == 0)
            engine::Log::Info("frames uncapped");
        else
            engine::Log::Info("frames capped at {} a second ({})", pacer->fps(),
                              pacer->pacing() ? "paced by sleeping" : "by vsync");
    }
    auto last = std::chrono::steady_clock::now();
    while (true) {
        if (frames > 0 && engine::Time::frameCount >= frames)
            break;
        if (seconds > 0.0 && engine::Time::unscaledTime + 1e-9 >= seconds)
            break;
        if (runtime.Finished())
            break;
        if (runtime.fixedFrameTime()) {
            runtime.Frame(static_cast<float>(o.dt));
            continue;
        }
        engine::Window& window = *runtime.window();
        if (window.minimised()) {
            // Paused: no updates and no game time while minimised.
            window.WaitEvents(100);
            last = std::chrono::steady_clock::now();
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime.Frame(dt);
        pacer->EndFrame();
    }
    if (!o.screenshot.empty() && runtime.renderer()) {
        if (!runtime.renderer()->Screenshot(o.screenshot))
            engine::Log::Warning("no screenshot written to '{}'", o.screenshot);
    }
    std::string failure = runtime.Failure();
    engine::Log::Info("run ended after {} frames, {:.2f} s", engine::Time::frameCount,
                      engine::Time::unscaledTime);
    if (!failure.empty()) {
        std::cerr << "rotorwatch: " << failure << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int RunGame(Options o) {
    const bool tracing = !o.trace.empty();
    int code = 1;
    try {
        code = Run(o);
    } catch (...) {
        EndRun(1, tracing);
        throw;
    }
    return EndRun(code, tracing);
}

}  // namespace app
