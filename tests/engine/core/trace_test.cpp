#include "engine/core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/time.h"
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

// Each line reads as one object: the stamp's members first, then the fields in their own order,
// written exactly as that object dumps (a field named like the stamp takes the stamp's place).
TEST(Trace, LinesAreTheStampThenTheFieldsAsOneObject) {
    Time::Reset();
    Time::frameCount = 12;
    Time::time = 1.23456789;
    const nlohmann::json cases[] = {
        {{"key", "Level"}},
        {{"z", 1}, {"a", -2.5}, {"nested", {{"b", {1, 2.0, "x"}}, {"a", nullptr}}}, {"u", 3000000000u}},
        {{"text", "caf\u00e9 \"quoted\" \n"}, {"bad", std::string("\xff\xfe ok")}, {"\x01key", true}},
        {{"frame", 99}, {"note", "kept"}},
        nlohmann::json::object(),
        nullptr,
    };
    for (const nlohmann::json& fields : cases) {
        SCOPED_TRACE(fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        std::ostringstream out;
        Trace::OpenStream(&out);
        Trace::Write("entity", fields);
        Trace::Close();
        nlohmann::ordered_json expected;
        expected["t"] = 1.2346;
        expected["rt"] = 0.0;
        expected["frame"] = 12;
        expected["kind"] = "entity";
        if (fields.is_object()) {
            for (auto it = fields.begin(); it != fields.end(); ++it)
                expected[it.key()] = it.value();
        }
        EXPECT_EQ(out.str(), expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
    Time::Reset();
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
