#include "app/game_app.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/content_validator.h"
#include "app/frame_pacer.h"
#include "app/game_runtime.h"
#include "app/level_tally.h"
#include "app/process_memory.h"
#include "app/trace_tap.h"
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
constexpr double kBotSecondsPerLevel = 300.0;
constexpr int kUnknownRefreshRate = 60;
// A window shows its first picture once the start scene's home form is open, rather than the
// loading frames before it; if it never opens, pictures show after this long anyway.
constexpr const char* kFirstScreenForm = "HomeForm";
constexpr double kFirstScreenWaitSeconds = 3.0;

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

// The run's own exit code, or 1 when the trace it was asked for could not be written whole.
int EndRun(int code, bool tracing, const TraceTap* tap) {
    if (!tracing && !tap)
        return code;
    engine::Trace::Close();
    if (!tracing || !(engine::Trace::Failed() || (tap && tap->fileFailed())))
        return code;
    std::cerr << "rotorwatch: the trace could not be written\n";
    return code != 0 ? code : 1;
}

// `tap` and `tally` are the autoplay bot's (null without it): the trace goes through the tap to the tally.
int Run(Options& o, TraceTap* tap, LevelTally* tally) {
    ResolveDefaults(o);
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(o.logLevel, level);
    framework::Log::SetLevel(level);

    if (!o.trace.empty()) {
        std::string error;
        if (!(tap ? tap->OpenFile(o.trace, error) : engine::Trace::Open(o.trace, error))) {
            std::cerr << "rotorwatch: " << error << "\n";
            return 2;
        }
        framework::Log::RouteToTrace();
    }
    if (tap)
        engine::Trace::OpenStream(&tap->stream());

    if (o.validateContent) {
        engine::ContentRoot content(o.content);
        engine::ContentRoot::SetCurrent(&content);
        int rc = ValidateContent(content, std::cout, std::cerr);
        engine::ContentRoot::SetCurrent(nullptr);
        return rc;
    }

    if (!o.headless && !DisplayAvailable()) {
        if (o.requireWindow) {
            std::cerr << "rotorwatch: no window: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
            return kNoWindowExitCode;
        }
        if (o.screenshot.empty()) {
            engine::Log::Info("no display: running headless");
            o.headless = true;
        } else {
            // A screenshot needs real pixels: render into a window nobody sees.
            engine::Log::Info("no display: rendering off screen for the screenshot");
        }
    }

    engine::Log::Info("content folder '{}'", o.content);
    GameRuntime runtime;
    std::string error;
    if (!runtime.Start(o, error)) {
        std::cerr << "rotorwatch: " << error << "\n";
        return o.requireWindow && runtime.windowFailed() ? kNoWindowExitCode : 2;
    }

    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay) {
        BotSettings settings{o.botSkill, o.levels, o.seed};
        bot = std::make_unique<AutoplayBot>(
            runtime.engine().world(), *tally, settings, [](const LevelTally::Level& played) {
                std::cout << LevelTally::Format(played) << std::endl;
                // For long runs that watch the memory level by level (scripts/soak.sh).
                if (auto memory = ProcessMemory::Read())
                    engine::Log::Info("memory after level {}: resident {} kB, peak {} kB", played.shownLevel,
                                      memory->residentKb, memory->peakKb);
            });
        // After the window's and the script's sources, so the bot's finger is the one that counts.
        runtime.engine().AddInputSource(bot.get());
        engine::Log::Info("autoplay at skill {}", o.botSkill);
    }

    // A headless run needs an end; a windowed one ends when the window closes. A bot with levels to
    // play ends the run itself, within a generous time in case the game stops going anywhere.
    const bool botEnds = bot && o.levels > 0 && !o.seconds && !o.frames;
    double defaultSeconds = botEnds ? kBotSecondsPerLevel * o.levels : kDefaultHeadlessSeconds;
    double seconds = o.seconds.value_or(o.frames || !runtime.fixedFrameTime() ? 0.0 : defaultSeconds);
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
    engine::RenderSystem* renderer = runtime.renderer();
    bool holding = renderer && !runtime.headless();
    if (holding)
        renderer->HoldPresents(true);
    auto last = std::chrono::steady_clock::now();
    while (true) {
        if (holding && (runtime.engine().world().Find(kFirstScreenForm) ||
                        engine::Time::unscaledTime >= kFirstScreenWaitSeconds)) {
            renderer->HoldPresents(false);
            holding = false;
            engine::Log::Debug("first picture shown after {} frames", engine::Time::frameCount);
        }
        if (frames > 0 && engine::Time::frameCount >= frames)
            break;
        if (seconds > 0.0 && engine::Time::unscaledTime + 1e-9 >= seconds)
            break;
        if (runtime.Finished() || (bot && bot->Done()))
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
    if (botEnds && !bot->Done() && !runtime.Finished()) {
        std::cerr << "rotorwatch: the bot played " << bot->levelsPlayed() << " of " << o.levels
                  << " levels in " << seconds << " s\n";
        return 1;
    }
    return 0;
}

}  // namespace

int RunGame(Options o) {
    const bool tracing = !o.trace.empty();
    // The bot's tally reads the trace as it is written, so an autoplay run always keeps one, in a file
    // only when asked for. Both outlive the trace, which EndRun closes.
    std::unique_ptr<LevelTally> tally;
    std::unique_ptr<TraceTap> tap;
    if (o.autoplay) {
        tally = std::make_unique<LevelTally>();
        tap = std::make_unique<TraceTap>([t = tally.get()](std::string_view line) { t->Read(line); });
    }
    int code = 1;
    try {
        code = Run(o, tap.get(), tally.get());
    } catch (...) {
        EndRun(1, tracing, tap.get());
        throw;
    }
    return EndRun(code, tracing, tap.get());
}

}  // namespace app
