// Launch to the home form ready, headless: from the start of the run (content root, modules,
// framework, start scene, procedures) to the frame in which the home form has opened and the level
// behind it has loaded (game state "Loaded": the start button works). Target: under 100 ms.

#include <cstdio>
#include <string>

#include "game_session.h"

int main() {
    bool formOpened = false;
    bool loaded = false;
    bench::Clock::time_point ready{};
    bench::GameSession session([&](std::string_view line, bench::Clock::time_point wall) {
        if (bench::TraceHas(line, "form", "HomeForm.json\",\"group\":\"Default\",\"op\":\"opened\""))
            formOpened = true;
        if (bench::TraceHas(line, "state", "\"state\":\"Loaded\""))
            loaded = true;
        if (formOpened && loaded && ready == bench::Clock::time_point{})
            ready = wall;
    });
    std::string error;
    const auto started = bench::Clock::now();
    if (!session.Start(bench::GameSession::BotOptions(1), error)) {
        std::fprintf(stderr, "bench_game_launch: %s\n", error.c_str());
        return 2;
    }
    const auto built = bench::Clock::now();
    while (ready == bench::Clock::time_point{} && session.gameSeconds() < 30.0)
        session.Frame();
    if (ready == bench::Clock::time_point{}) {
        std::fprintf(stderr, "bench_game_launch: the home form was not ready after 30 s of game time\n");
        return 2;
    }
    std::printf("run built in %.1f ms, home form ready after %lld frames\n",
                1e3 * bench::Seconds(started, built), static_cast<long long>(session.frames()));
    return bench::Report("launch to the home form ready (headless)", 1e3 * bench::Seconds(started, ready),
                         "ms", "<", 100.0)
               ? 0
               : 1;
}
