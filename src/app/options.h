#pragma once
// The command line of the rotorwatch binary.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string content;  // "" until resolved
    std::string saveDir;  // "" until resolved
    std::string script;
    std::string trace;
    std::string screenshot;
    std::string logLevel = "info";
    int windowWidth = 0;  // 0: the default for the mode
    int windowHeight = 0;
    int levels = 0;  // 0: no limit
    /// Frame cap of window runs: unset follows the display's refresh rate, 0 is uncapped.
    std::optional<int> fps;
    bool validateContent = false;
    /// The autoplay bot plays (docs/bot.md), at this skill from 0 (clumsy) to 1 (sharp).
    bool autoplay = false;
    double botSkill = 0.8;
    /// A window run that cannot have its window (no display, or no OpenGL) ends with
    /// kNoWindowExitCode instead of going on headless: for launchers that choose the fallback.
    bool requireWindow = false;
};

struct ParseResult {
    bool exit = false;  // stop now with `code` (help printed, or a bad option)
    int code = 0;
};

/// Parses the command line. Help goes to stdout (exit 0); a bad option prints one line to stderr (exit 2).
ParseResult ParseOptions(int argc, char** argv, Options& out);

/// Fills the defaults that depend on the machine: the content folder and the save folder.
void ResolveDefaults(Options& o);

}  // namespace app
