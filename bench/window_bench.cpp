// The game's window on the software renderer (Mesa llvmpipe): real frames of the start scene with the
// home form, then of level 1 played by the autoplay bot (the horde, the crowd, effects, the game
// form), drawn at 720 x 1280 at the fixed 1/60 s step: into a window on the X server when DISPLAY is
// set (run it under xvfb-run for the game's own figures), else into SDL's offscreen driver (EGL),
// whose memory is larger than a window's. Per phase it prints the CPU time a frame costs the whole process
// (every thread, the rasteriser's included), the wall time a frame and, at the end, the peak resident memory.
// Targets: a play frame under 16.7 ms of CPU; peak memory at most 115 MB.
// RW_WINDOW_BENCH_SHOTS=folder writes a screenshot at the end of each phase.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "app/game_runtime.h"
#include "app/level_tally.h"
#include "app/options.h"
#include "app/trace_tap.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "framework/log.h"

namespace {

constexpr double kPlayTargetMs = 1000.0 / 60.0;
constexpr double kPeakTargetMb = 115.0;
constexpr float kStep = 1.0f / 60.0f;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Phase {
    const char* name;
    int skip;    // frames run before measuring
    int frames;  // frames measured
};

/// Runs `p.skip` frames, then measures `p.frames`; the rasteriser's queued work is waited for at both ends.
void Measure(app::GameRuntime& runtime, const Phase& p, double targetMs) {
    for (int i = 0; i < p.skip; ++i)
        runtime.Frame(kStep);
    glFinish();
    double cpu = CpuSeconds();
    auto wall = std::chrono::steady_clock::now();
    for (int i = 0; i < p.frames; ++i)
        runtime.Frame(kStep);
    glFinish();
    double cpuMs = (CpuSeconds() - cpu) * 1000.0 / p.frames;
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count() / p.frames;
    const engine::RenderStats& s = runtime.renderer()->stats();
    std::printf(
        "%-6s %4d frames: cpu %6.2f ms/frame (all threads)  wall %6.2f ms/frame  draw calls %d  "
        "triangles %d  particles %d",
        p.name, p.frames, cpuMs, wallMs, s.drawCalls, s.triangles, s.particles);
    if (targetMs > 0.0)
        std::printf("  [target cpu < %.1f ms: %s]", targetMs, cpuMs < targetMs ? "met" : "MISSED");
    std::printf("\n");
    if (const char* folder = std::getenv("RW_WINDOW_BENCH_SHOTS"))
        runtime.renderer()->Screenshot(
            (std::filesystem::path(folder) / (std::string(p.name) + ".png")).string());
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    framework::Log::SetLevel(engine::LogLevel::Warning);

    // A folder of this run's own: runs side by side (old and new builds, other worktrees) share no saves.
    std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("rw_window_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(saves);
    app::Options o;
    o.content = RW_SOURCE_DIR "/content";
    o.saveDir = saves.string();
    o.windowWidth = 720;
    o.windowHeight = 1280;
    o.fps = 0;

    app::LevelTally tally;
    app::TraceTap tap([&tally](std::string_view line) { tally.Read(line); });
    engine::Trace::OpenStream(&tap.stream());
    int code = 0;
    {
        std::unique_ptr<app::AutoplayBot> bot;  // outlives the engine, which holds it as an input source
        app::GameRuntime runtime;
        std::string error;
        if (!runtime.Start(o, error) || !runtime.renderer() || runtime.headless()) {
            std::fprintf(stderr, "window_bench: no window: %s\n", error.c_str());
            code = 1;
        } else {
            std::printf("window 720 x 1280 on the '%s' video driver\n", runtime.window()->driver().c_str());
            Measure(runtime, {"home", 60, 300}, 0.0);
            bot = std::make_unique<app::AutoplayBot>(runtime.engine().world(), tally,
                                                     app::BotSettings{0.8, 1, 1},
                                                     [](const app::LevelTally::Level&) {});
            runtime.engine().AddInputSource(bot.get());
            // Level 1 from about 8 s in, when the horde has reached the crowd, for 10 s.
            Measure(runtime, {"play", 480, 600}, kPlayTargetMs);
        }
    }
    engine::Trace::Close();
    std::filesystem::remove_all(saves);
    double peak = PeakMb();
    std::printf("peak memory %.1f MB  [target <= %.0f MB: %s]\n", peak, kPeakTargetMb,
                peak <= kPeakTargetMb ? "met" : "MISSED");
    return code;
}
