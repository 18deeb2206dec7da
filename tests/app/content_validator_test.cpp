/*
 * Runs ValidateContent over a temporary copy of the shipped content with bad scene files added,
 * then checks its return code, its fault lines and its summary. One table drives both halves: each
 * row makes its file before the run and gives the words its fault line must hold afterwards.
 */
#include "app/content_validator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/content_root.h"
#include "support/test_files_and_logs.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Special files and bad numbers among the scenes of a copy of the shipped content: each is reported
// by the name the content uses, no read hangs or runs away, and the files after them are still checked.
TEST(ContentValidator, ReportsEachSpecialOrBadFileAndGoesOnToTheNext) {
    testing_support::TempDir dir;
    const fs::path root = dir.path() / "content";
    const fs::path scenes = root / "Assets/GameMain/Scenes";
    fs::copy(fs::path(RW_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    // Written beside the content copy, not in it, and with ordinary scene text, so the link to it
    // is at fault only for where it leads.
    const fs::path outside = dir.Write("outside.json", R"({"roots": [{"name": "Outside"}]})");

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* fault;
    };
    const Case cases[] = {
        {"A_Outside.json", [&](const fs::path& p) { fs::create_symlink(outside, p); }, "outside the content"},
        {"B_Passwd.json", [](const fs::path& p) { fs::create_symlink("/etc/passwd", p); },
         "outside the content"},
        {"C_Zero.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "outside the content"},
        {"D_Pipe.json", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "named pipe"},
        {"E_LoopA.json", [&](const fs::path& p) { fs::create_symlink(scenes / "E_LoopB.json", p); }, "loop"},
        {"E_LoopB.json", [&](const fs::path& p) { fs::create_symlink(scenes / "E_LoopA.json", p); }, "loop"},
        {"F_Folder.json", [&](const fs::path& p) { fs::create_directory_symlink(scenes, p); }, "folder"},
        {"G_Overflow.json",
         [&](const fs::path& p) {
             std::ofstream(p) << R"({"roots": [{"name": "A", "position": [1e999, 0, 0]}]})";
         },
         ":1:43: number overflow parsing '1e999'"},
        {"H_Infinite.json",
         [&](const fs::path& p) {
             // 1e300 still fits a double, so it parses; the fault therefore gives a path in the
             // document, index 1 of scale, instead of a line and column.
             std::ofstream(p) << R"({"roots": [{"name": "A", "scale": [1, 1e300, 1]}]})";
         },
         ": /roots/0/scale/1: the number 1e+300 is too large"},
        {"I_Big.json",
         [](const fs::path& p) {
             std::ofstream(p) << "{}";
             // One byte over the limit, the smallest size that has to be refused.
             fs::resize_file(p, engine::ContentRoot::MaxBytes("x.json") + 1);
         },
         "over the limit of 16 MiB"},
    };
    // Row order is no matter for the loop: E_LoopA.json is linked before E_LoopB.json exists,
    // which a symbolic link allows.
    for (const Case& c : cases)
        c.make(scenes / c.name);
    std::ofstream(scenes / "Z_Good.json") << R"({"roots": [{"name": "Good"}]})";
    // Leads to the folder that holds the content copy, so following it would come back to these
    // scenes again and again.
    fs::create_directory_symlink(dir.path(), scenes / "Up");  // a folder link is not walked into

    engine::ContentRoot content(root);
    engine::ContentRoot::SetCurrent(&content);
    std::ostringstream summary, faults;
    int rc = 0;
    {
        testing_support::LogCapture log;
        rc = ValidateContent(content, summary, faults);
    }
    // The current root points at a local object, so it is cleared before that object goes.
    engine::ContentRoot::SetCurrent(nullptr);
    EXPECT_EQ(rc, 2);
    const std::string all = faults.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        std::istringstream lines(all);
        bool found = false;
        // Name and fault must stand on the same line, or another file's fault could satisfy this
        // row.
        while (std::getline(lines, line))
            found =
                found || (line.find(std::string("Assets/GameMain/Scenes/") + c.name) != std::string::npos &&
                          line.find(c.fault) != std::string::npos);
        EXPECT_TRUE(found) << all;
    }
    EXPECT_EQ(all.find("Z_Good.json"), std::string::npos) << all;
    // The search minds case, so the link's own name, A_Outside.json, does not match.
    EXPECT_EQ(all.find("outside.json"), std::string::npos) << "faults name the file as the content does";
    // The shipped files are clean: only the ten bad ones have faults.
    EXPECT_THAT(summary.str(), testing::MatchesRegex("content: [0-9]+ files checked, 10 with faults\n"));
}

}  // namespace
}  // namespace app
