#pragma once
// The whole game run in-process for the game benchmarks: headless, the autoplay bot playing, every
// trace line handed to the benchmark with the wall time of the frame that wrote it. Drives the same
// pieces in the same order as the binary's headless loop (GameRuntime, the bot as the last input
// source, the tally reading the trace).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/options.h"

namespace app {
class AutoplayBot;
class GameRuntime;
class LevelTally;
class TraceTap;
}  // namespace app

namespace bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to);

/// CPU seconds this process has used so far (user and system).
double CpuSeconds();

/// Peak resident memory of this process so far (VmHWM), in MB; 0 when it cannot be read.
double PeakResidentMb();

/// True when `line` is a trace line of `kind` holding `field` (e.g. "\"state\":\"Loaded\"").
bool TraceHas(std::string_view line, std::string_view kind, std::string_view field);

class GameSession {
public:
    using LineListener = std::function<void(std::string_view line, Clock::time_point wall)>;

    /// Options of a headless bot run of `levels` levels at the given frame time (content: the source
    /// tree's, unless `content` is given), saving into a fresh folder under the temp dir.
    static app::Options BotOptions(int levels, double dt = 1.0 / 60.0, std::string content = {});

    explicit GameSession(LineListener listener = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Builds the run; false with `error` set when it cannot start.
    bool Start(app::Options options, std::string& error);
    /// Plays frames until the bot has played its levels, the run ends, or `maxGameSeconds` of unscaled
    /// game time pass. False when the bot did not finish.
    bool PlayToEnd(double maxGameSeconds);
    /// One frame.
    void Frame();

    int levelsPlayed() const;
    std::int64_t frames() const;
    double gameSeconds() const;

private:
    void OnLine(std::string_view line);

    app::Options options_;
    LineListener listener_;
    Clock::time_point frameStart_;
    std::unique_ptr<app::LevelTally> tally_;
    std::unique_ptr<app::TraceTap> tap_;
    std::unique_ptr<app::GameRuntime> runtime_;
    std::unique_ptr<app::AutoplayBot> bot_;
};

/// One figure against its target, as every game benchmark prints it; true when met.
bool Report(const std::string& what, double figure, const std::string& unit, const std::string& relation,
            double target);

}  // namespace bench
