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
