// The stress level: 50 monsters, 100 survivors and a gun firing bullets ("Game.ShowBullet") at 100
// shots a second, played by the autoplay bot (skill 1: it never lets go) headless. Its content is
// made from the shipped content in a temp folder (stress_content.h). The gun fires at most once a
// frame, so the frame time is 1/100 s. Figure: the game's unscaled seconds over the wall seconds of
// the frames that played them, from launch to the bot's press on the result form's button.
// Target: 30 times faster than real time. `bench_stress_level DIR` keeps the content in DIR.

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game_session.h"
#include "stress_content.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bench::StressSize size;
    // `bench_stress_level DIR` leaves the content in DIR, to play it with `rotorwatch --content DIR`.
    const bool keep = argc > 1;
    const fs::path folder =
        keep ? fs::path(argv[1])
             : fs::temp_directory_path() / ("rw_stress_content_" + std::to_string(::getpid()));
    std::string error;
    if (!bench::MakeStressContent(std::string(RW_SOURCE_DIR) + "/content", folder.string(), size, error)) {
        std::fprintf(stderr, "bench_stress_level: %s\n", error.c_str());
        return 2;
    }
    int monsters = 0, survivors = 0, bullets = 0;
    double firstBullet = -1.0, lastBullet = 0.0, gameNow = 0.0;
    bench::GameSession session([&](std::string_view line, bench::Clock::time_point) {
        if (!bench::TraceHas(line, "entity", "\"op\":\"shown\""))
            return;
        if (line.find("\"logic\":\"MonsterEntity\"") != std::string_view::npos)
            ++monsters;
        else if (line.find("\"logic\":\"NpcEntity\"") != std::string_view::npos)
            ++survivors;
        else if (line.find("\"logic\":\"BulletEntity\"") != std::string_view::npos) {
            ++bullets;
            if (firstBullet < 0.0)
                firstBullet = gameNow;
            lastBullet = gameNow;
        }
    });
    app::Options options = bench::GameSession::BotOptions(1, 0.01, folder.string());
    options.botSkill = 1.0;
    if (!session.Start(options, error)) {
        std::fprintf(stderr, "bench_stress_level: %s\n", error.c_str());
        return 2;
    }
    const auto started = bench::Clock::now();
    const double cpuBefore = bench::CpuSeconds();
    while (session.levelsPlayed() < 1 && session.gameSeconds() < 300.0) {
        gameNow = session.gameSeconds();
        session.Frame();
    }
    const double wall = bench::Seconds(started, bench::Clock::now());
    const double cpu = bench::CpuSeconds() - cpuBefore;
    const double peak = bench::PeakResidentMb();
    std::error_code ec;
    if (!keep)
        fs::remove_all(folder, ec);
    if (session.levelsPlayed() < 1) {
        std::fprintf(stderr, "bench_stress_level: the bot did not finish the level in 300 s\n");
        return 2;
    }
    const double firing = lastBullet - firstBullet;
    std::printf(
        "stress level: %d monsters and %d survivors shown, %d bullets (%.0f a second from the first to "
        "the last)\n",
        monsters, survivors, bullets, firing > 0.0 ? bullets / firing : 0.0);
    std::printf(
        "%.2f s of game in %lld frames, %.3f s wall, %.3f s CPU (%.0f times real time by CPU time), "
        "peak memory %.1f MB\n",
        session.gameSeconds(), static_cast<long long>(session.frames()), wall, cpu,
        session.gameSeconds() / cpu, peak);
    return bench::Report("stress level by the bot, times real time", session.gameSeconds() / wall, "x",
                         ">=", 30.0)
               ? 0
               : 1;
}
