// Peak memory of a headless run over a level: the process's resident high-water mark (VmHWM) after
// the bot has played level 1 from launch to its press on the result form's button. Target: under 60 MB.

#include <cstdio>
#include <string>

#include "game_session.h"

int main() {
    const double atMain = bench::PeakResidentMb();
    bench::GameSession session;
    std::string error;
    if (!session.Start(bench::GameSession::BotOptions(1), error)) {
        std::fprintf(stderr, "bench_game_memory: %s\n", error.c_str());
        return 2;
    }
    const double started = bench::PeakResidentMb();
    if (!session.PlayToEnd(300.0)) {
        std::fprintf(stderr, "bench_game_memory: the bot did not play level 1\n");
        return 2;
    }
    const double peak = bench::PeakResidentMb();
    std::printf("peak resident: %.1f MB at main, %.1f MB once started, %.1f MB after level 1\n", atMain,
                started, peak);
    return bench::Report("peak memory over level 1 (headless)", peak, "MB", "<", 60.0) ? 0 : 1;
}
