/*
 * Turns the command line into an Options in two steps. ParseOptions binds each option to a field
 * and lets CLI11 check the text before converting it, then splits the window size by hand, since
 * that one value fills two fields. Its result tells the caller whether to stop and with which
 * code. ResolveDefaults is for afterwards: it fills the two folders only where they are still
 * empty, so a folder given on the command line wins.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

namespace app {
namespace {

// The library's own checks compare with < and >, which NaN passes, and its conversions of whole
// numbers let some values beyond the type through: these look at the text first.
const CLI::Validator kFiniteNumber(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The first test catches text with no number at its start, the empty one included; the
        // second catches a tail, as in "1.5x", where strtod stops at the x.
        if (end == text.c_str() || *end != '\0')
            return "expected a number, got '" + text + "'";
        // strtod reads "inf" and "nan" as numbers and turns "1e999" into infinity, so all three
        // get this far.
        if (!std::isfinite(v))
            return "expected a finite number, got '" + text + "'";
        return {};
    },
    "NUMBER");

template <typename T>
CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            T v{};
            const char* begin = text.data();
            const char* end = text.data() + text.size();
            // from_chars accepts a minus for signed types but no plus, so "+5" has to lose its
            // sign first.
            if (begin != end && *begin == '+')
                ++begin;
            auto [at, ec] = std::from_chars(begin, end, v);
            // Asked before the general failure below, so that a number too big for T is answered
            // with the limits rather than called no number.
            if (ec == std::errc::result_out_of_range)
                return "'" + text + "' is out of range (" + std::to_string(std::numeric_limits<T>::min()) +
                       " to " + std::to_string(std::numeric_limits<T>::max()) + ")";
            // Parsing "1e3" or "12x" succeeds but stops at the letter; only the end pointer shows
            // that text was left over.
            if (ec != std::errc() || at != end)
                return "expected a whole number, got '" + text + "'";
            return {};
        },
        "INT");
}

}  // namespace

// An option that is not given leaves its field as the caller passed it, which is how the defaults
// in Options survive.
ParseResult ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Rotorwatch: a rescue helicopter's gunner holds off a horde of monsters.", "rotorwatch"};
    cli.add_flag("--headless", o.headless, "Run without a window (the null renderer)");
    cli.add_option("--frames", o.frames, "Stop after N frames")
        ->check(WholeNumber<std::int64_t>())
        ->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of real (unscaled) time")
        ->check(kFiniteNumber)
        ->check(CLI::PositiveNumber);
    cli.add_option("--dt", o.dt, "Frame time of headless runs in seconds (default 1/60)")
        ->check(kFiniteNumber)
        ->check(CLI::Range(0.0001, 0.25));
    cli.add_option("--seed", o.seed, "Seed of the random generator (default 1)")
        ->check(WholeNumber<std::uint64_t>());
    cli.add_option("--content", o.content,
                   "Content folder (default: the one installed with the binary, else ./content)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--save-dir", o.saveDir, "Save folder (default: $XDG_DATA_HOME/rotorwatch)");
    cli.add_option("--script", o.script, "JSON script of timed input actions (docs/script.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", o.trace, "Write one JSON line per notable event to FILE (docs/trace.md)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    cli.add_option("--log-level", o.logLevel,
                   "Lowest level printed to stderr: debug, info, warning, error, off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    std::string window;
    cli.add_option("--window", window, "Window (or headless screen) size WxH, e.g. 720x1280");
    cli.add_option("--levels", o.levels, "Stop after N levels have been won or lost")
        ->check(WholeNumber<int>())
        ->check(CLI::PositiveNumber);
    cli.add_option("--fps", o.fps,
                   "Frame cap of window runs (default: the display's refresh rate, 60 Hz where it is "
                   "unknown; 0 for none)")
        ->check(WholeNumber<int>())
        ->check(CLI::Range(0, 1000));
    cli.add_flag("--validate-content", o.validateContent,
                 "Check the content as the game loads it, report faults and exit (2 when there are any)");
    cli.add_flag(
        "--autoplay", o.autoplay,
        "The bot plays, through the finger and taps (with --levels N: N levels, a summary line each)");
    cli.add_option("--bot-skill", o.botSkill, "Skill of the autoplay bot from 0 (clumsy) to 1 (default 0.8)")
        ->check(kFiniteNumber)
        ->check(CLI::Range(0.0, 1.0));
    cli.add_flag("--require-window", o.requireWindow,
                 "Exit with code 3 instead of running headless when no window can be opened");
    // CallForHelp derives from ParseError, so it must be caught first; the other way round, --help
    // would end as a bad option with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return {true, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "rotorwatch: " << e.what() << " (see --help)\n";
        return {true, 2};
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The fourth conversion is there to fail: "720x1280" fills three, "720x1280p" fills four
        // and "720x" only one number and the x, so exactly three means nothing is missing or left
        // over.
        if (std::sscanf(window.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
            w < 64 || h < 64 || w > 16384 || h > 16384) {
            std::cerr << "rotorwatch: --window: expected WxH with sides from 64 to 16384, got '" << window
                      << "'\n";
            return {true, 2};
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    return {};
}

void ResolveDefaults(Options& o) {
    namespace fs = std::filesystem;
    if (o.content.empty()) {
        // With an error code passed in, a failed lookup counts as "no such folder" instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory("content/Assets", ec))
            o.content = "content";
        else
            o.content = std::string(RW_SOURCE_DIR) + "/content";
    }
    if (o.saveDir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A variable set to nothing counts as unset; otherwise the folder would land at the root,
        // as "/rotorwatch".
        if (xdg && *xdg)
            o.saveDir = std::string(xdg) + "/rotorwatch";
        else if (home && *home)
            o.saveDir = std::string(home) + "/.local/share/rotorwatch";
        else
            o.saveDir = ".rotorwatch";
    }
}

}  // namespace app
