/*
 * Runs the game inside the benchmark process and supplies the clocks, trace matching and result
 * line that the game benchmarks share. Start chains the trace through the tap into OnLine, which
 * feeds the tally and then the listener; the bot is built on that tally and plays through the
 * engine's input. Frame and PlayToEnd need a successful Start first. Game time and frame counts
 * come from the engine's static clock, not from the session.
 */
#include "game_session.h"

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/autoplay_bot.h"
#include "app/game_runtime.h"
#include "app/level_tally.h"
#include "app/trace_tap.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "framework/log.h"

namespace bench {

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The clock sums all threads of the process, so a difference of two readings can exceed the wall
// time between them.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        // Drops the rest of the line, so the next read starts at the following line's key.
        std::string rest;
        std::getline(status, rest);
    }
    return 0.0;
}

// The kind must match exactly, but the field is a plain substring search, so its quotes and
// spacing must be just as the trace writes them.
bool TraceHas(std::string_view line, std::string_view kind, std::string_view field) {
    return app::TraceKind(line) == kind && line.find(field) != std::string_view::npos;
}

app::Options GameSession::BotOptions(int levels, double dt, std::string content) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = levels;
    o.dt = dt;
    o.seed = 1;
    o.logLevel = "warning";
    o.content = content.empty() ? std::string(RW_SOURCE_DIR) + "/content" : std::move(content);
    namespace fs = std::filesystem;
    // The process id keeps benchmarks running side by side out of each other's saves. Ids get
    // reused, so leftovers are removed first.
    const fs::path saves = fs::temp_directory_path() / ("rw_bench_saves_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(saves, ec);
    o.saveDir = saves.string();
    return o;
}

GameSession::GameSession(LineListener listener) : listener_(std::move(listener)) {}

GameSession::~GameSession() {
    // The bot goes before the runtime whose world it was given. The trace closes next, while the
    // tap and tally it feeds still exist.
    bot_.reset();
    runtime_.reset();
    engine::Trace::Close();
    std::error_code ec;
    // Deletes the whole save folder, so options passed to Start must not name one worth keeping.
    if (!options_.saveDir.empty())
        std::filesystem::remove_all(options_.saveDir, ec);
}

void GameSession::OnLine(std::string_view line) {
    tally_->Read(line);
    if (listener_)
        listener_(line, Clock::now());
}

bool GameSession::Start(app::Options options, std::string& error) {
    options_ = std::move(options);
    app::ResolveDefaults(options_);
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(options_.logLevel, level);
    framework::Log::SetLevel(level);

    // The tally comes before the tap because OnLine uses it at once, and the trace opens before
    // the runtime so that start-up lines are caught.
    tally_ = std::make_unique<app::LevelTally>();
    tap_ = std::make_unique<app::TraceTap>([this](std::string_view line) { OnLine(line); });
    engine::Trace::OpenStream(&tap_->stream());

    runtime_ = std::make_unique<app::GameRuntime>();
    if (!runtime_->Start(options_, error))
        return false;
    app::BotSettings settings{options_.botSkill, options_.levels, options_.seed};
    bot_ = std::make_unique<app::AutoplayBot>(runtime_->engine().world(), *tally_, settings,
                                              [](const app::LevelTally::Level&) {});
    runtime_->engine().AddInputSource(bot_.get());
    return true;
}

void GameSession::Frame() {
    runtime_->Frame(static_cast<float>(options_.dt));
}

bool GameSession::PlayToEnd(double maxGameSeconds) {
    // The limit is compared with the engine's total unscaled time, not with time since this call.
    while (!bot_->Done() && !runtime_->Finished() && engine::Time::unscaledTime < maxGameSeconds)
        Frame();
    return bot_->Done();
}

int GameSession::levelsPlayed() const {
    return bot_ ? bot_->levelsPlayed() : 0;
}

std::int64_t GameSession::frames() const {
    return engine::Time::frameCount;
}

double GameSession::gameSeconds() const {
    return engine::Time::unscaledTime;
}

bool Report(const std::string& what, double figure, const std::string& unit, const std::string& relation,
            double target) {
    // Any relation other than "<" is treated as ">=". A figure equal to its target fails the first
    // and meets the second.
    const bool met = relation == "<" ? figure < target : figure >= target;
    std::printf("%-46s %10.2f %-3s target %s %g %s: %s\n", what.c_str(), figure, unit.c_str(),
                relation.c_str(), target, unit.c_str(), met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
