// One level change, headless: from the bot's press on the result form's button to the next level's
// game state "Loaded" (its scene in, the previous one gone, the home form open). The bot plays
// levels 1 to 3; the slower of the two changes is the figure. Target: under 100 ms.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game_session.h"

int main() {
    bench::Clock::time_point pressed{};
    std::vector<double> changes;
    bench::GameSession session([&](std::string_view line, bench::Clock::time_point wall) {
        if (bench::TraceHas(line, "input", "\"action\":\"bot tap SuccessBtn\"") ||
            bench::TraceHas(line, "input", "\"action\":\"bot tap FailBtn\""))
            pressed = wall;
        if (pressed != bench::Clock::time_point{} && bench::TraceHas(line, "state", "\"state\":\"Loaded\"")) {
            changes.push_back(1e3 * bench::Seconds(pressed, wall));
            pressed = {};
        }
    });
    std::string error;
    if (!session.Start(bench::GameSession::BotOptions(3), error)) {
        std::fprintf(stderr, "bench_level_change: %s\n", error.c_str());
        return 2;
    }
    if (!session.PlayToEnd(900.0) || changes.empty()) {
        std::fprintf(stderr, "bench_level_change: the bot did not play its levels\n");
        return 2;
    }
    for (std::size_t i = 0; i < changes.size(); ++i)
        std::printf("level %zu to %zu: %.1f ms\n", i + 1, i + 2, changes[i]);
    return bench::Report("one level change (result button to Loaded)",
                         *std::max_element(changes.begin(), changes.end()), "ms", "<", 100.0)
               ? 0
               : 1;
}
