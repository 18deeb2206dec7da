/*
 * Feeds command lines to app::ParseOptions and checks both outcomes: a refused value must end the
 * run with exit code 2 and a single stderr line naming the option, and accepted values must come
 * back unchanged. Parse builds the argv and gathers result, options and captured stderr into one
 * Parsed, which both tests then inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

struct Parsed {
    app::ParseResult result;
    app::Options options;
    std::string errors;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rotorwatch");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change from here until
    // ParseOptions has returned.
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    testing::internal::CaptureStderr();
    p.result = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.errors = testing::internal::GetCapturedStderr();
    return p;
}

struct BadOption {
    const char* option;
    const char* value;
};

// Values that once slipped through the checks and ran forever, next to the plainly bad ones.
const BadOption kBad[] = {
    {"--dt", "nan"},
    {"--dt", "NaN"},
    {"--dt", "inf"},
    {"--dt", "0"},
    {"--dt", "1e999"},
    {"--seconds", "nan"},
    {"--seconds", "inf"},
    {"--seconds", "-1"},
    {"--seconds", "1e999"},
    {"--frames", "9223372036854775808"},
    {"--frames", "99999999999999999999"},
    {"--frames", "0"},
    {"--frames", "1.5"},
    {"--frames", "nan"},
    {"--levels", "2147483648"},
    {"--levels", "nan"},
    {"--fps", "4294967296"},
    {"--fps", "nan"},
    {"--seed", "18446744073709551616"},
    {"--seed", "-1"},
};

TEST(Options, BadValuesExitWithCode2AndOneLine) {
    for (const BadOption& bad : kBad) {
        SCOPED_TRACE(std::string(bad.option) + " " + bad.value);
        Parsed p = Parse({"--headless", bad.option, bad.value});
        EXPECT_TRUE(p.result.exit);
        EXPECT_EQ(p.result.code, 2);
        EXPECT_EQ(std::count(p.errors.begin(), p.errors.end(), '\n'), 1) << p.errors;
        EXPECT_NE(p.errors.find(bad.option), std::string::npos) << p.errors;
    }
}

TEST(Options, GoodValuesAreKept) {
    // The frame count is 2^63 - 1 and the seed 2^64 - 1, the largest signed and unsigned 64-bit
    // values. kBad holds each of them plus one, so the two tests pin the limit from both sides.
    Parsed p = Parse({"--dt", "0.02", "--seconds", "2.5", "--frames", "9223372036854775807", "--seed",
                      "18446744073709551615", "--levels", "3", "--fps", "0"});
    ASSERT_FALSE(p.result.exit) << p.errors;
    EXPECT_DOUBLE_EQ(p.options.dt, 0.02);
    EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
    EXPECT_EQ(*p.options.frames, 9223372036854775807LL);
    EXPECT_EQ(p.options.seed, 18446744073709551615ULL);
    EXPECT_EQ(p.options.levels, 3);
    EXPECT_EQ(*p.options.fps, 0);
}

}  // namespace
