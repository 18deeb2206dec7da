#include "app/trace_tap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// A line's kind is the "kind" member's value; a text that quotes another kind does not count, and
// a line without one (or cut before the value ends) has none.
TEST(TraceTap, TellsALinesKindWithoutParsingIt) {
    const struct {
        const char* line;
        const char* kind;
    } cases[] = {
        {R"({"t":1.0,"rt":1.0,"frame":60,"kind":"shot","layer":"Monster"})", "shot"},
        {R"({"t":0,"frame":0,"kind":"log","level":"info","text":"say \"kind\":\"result\""})", "log"},
        {R"({"t":0,"frame":0,"kind":"","op":"x"})", ""},
        {R"({"t":0,"frame":0,"op":"x"})", ""},
        {R"({"t":0,"frame":0,"kind":"sta)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceKind(c.line), c.kind) << c.line;
}

// However the writes cut the text (whole lines, several at once, a line in pieces, a character at a
// time), the listener hears each finished line once, without its newline, and the file gets every
// byte; a line not finished yet is held back.
TEST(TraceTap, HandsOnEachFinishedLineWhateverTheWritesAre) {
    std::vector<std::string> heard;
    TraceTap tap([&](std::string_view line) { heard.emplace_back(line); });
    const std::string path =
        (std::filesystem::temp_directory_path() / ("trace_tap_" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    std::string error;
    ASSERT_TRUE(tap.OpenFile(path, error)) << error;

    std::ostream& out = tap.stream();
    out << "{\"a\":1}\n";
    out << "{\"b\":2}\n{\"c\":3}\n{\"d\":";
    EXPECT_EQ(heard.size(), 3u) << "the unfinished line is held back";
    out << "4}";
    for (char c : std::string("\n\n{\"e\":5}\n"))
        out.put(c);
    out << "tail";
    out.flush();

    EXPECT_EQ(heard, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}", "{\"d\":4}", "",
                                               "{\"e\":5}"}));
    std::ifstream file(path);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), "{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n{\"d\":4}\n\n{\"e\":5}\ntail");
    EXPECT_FALSE(tap.fileFailed());
    std::remove(path.c_str());
}

}  // namespace
}  // namespace app
