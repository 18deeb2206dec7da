#include "engine/core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/test_files_and_logs.h"

namespace engine {
namespace {

TEST(Trace, WritesOneLinePerCallAndClosesClean) {
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "trace.jsonl").string();
    std::string error;
    ASSERT_TRUE(Trace::Open(file, error)) << error;
    Trace::Write("save", {{"key", "Level"}});
    Trace::Write("speed", {{"speed", 0.5}});
    Trace::Close();
    EXPECT_FALSE(Trace::Failed());
    EXPECT_FALSE(Trace::IsOpen());
    std::string text = testing_support::ReadFile(file);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(nlohmann::json::parse(text.substr(0, text.find('\n')))["key"], "Level");
}

// A trace that cannot be written is not lost in silence: one error, Failed() for the exit code.
TEST(Trace, AFailedWriteIsReportedOnce) {
    testing_support::LogCapture log;
    std::string error;
    ASSERT_TRUE(Trace::Open("/dev/full", error)) << error;  // opens fine, every write fails
    EXPECT_FALSE(Trace::Failed());
    Trace::Write("save", {{"key", "Level"}});
    EXPECT_TRUE(Trace::Failed());
    EXPECT_FALSE(Trace::IsOpen());
    Trace::Write("save", {{"key", "Again"}});
    Trace::Close();
    EXPECT_TRUE(Trace::Failed());
    EXPECT_EQ(log.Count("error: cannot write the trace file '/dev/full'"), 1) << log.All();

    // Opening again starts afresh.
    testing_support::TempDir dir;
    ASSERT_TRUE(Trace::Open((dir.path() / "t.jsonl").string(), error));
    EXPECT_FALSE(Trace::Failed());
    Trace::Close();
}

}  // namespace
}  // namespace engine
