// A standard level played by the autoplay bot, headless, at a frame time of 1/60 s: the game's
// unscaled seconds over the wall seconds of the frames that played them. Target: 300 times faster
// than real time for level 1 (launch, home form, play, result form, the bot's press on its button).
// `bench_game_speed N` plays levels 1 to N instead. The CPU time is printed too: on a busy machine
// the wall time is the one that suffers.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_session.h"

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    bench::GameSession session;
    std::string error;
    const auto started = bench::Clock::now();
    if (!session.Start(bench::GameSession::BotOptions(levels), error)) {
        std::fprintf(stderr, "bench_game_speed: %s\n", error.c_str());
        return 2;
    }
    const auto playing = bench::Clock::now();
    const double cpuBefore = bench::CpuSeconds();
    const bool done = session.PlayToEnd(300.0 * levels);
    const auto ended = bench::Clock::now();
    const double cpu = bench::CpuSeconds() - cpuBefore;
    if (!done) {
        std::fprintf(stderr, "bench_game_speed: the bot played %d of %d levels\n", session.levelsPlayed(),
                     levels);
        return 2;
    }
    const double wall = bench::Seconds(playing, ended);
    std::printf(
        "levels 1-%d: %.2f s of game in %lld frames, %.3f s wall, %.3f s CPU (%.0f times real time "
        "by CPU time), %.1f us a frame; start-up %.3f s\n",
        levels, session.gameSeconds(), static_cast<long long>(session.frames()), wall, cpu,
        session.gameSeconds() / cpu, 1e6 * wall / static_cast<double>(session.frames()),
        bench::Seconds(started, playing));
    const std::string what = levels == 1
                                 ? "level 1 by the bot, times real time"
                                 : "levels 1-" + std::to_string(levels) + " by the bot, times real time";
    return bench::Report(what, session.gameSeconds() / wall, "x", ">=", 300.0) ? 0 : 1;
}
