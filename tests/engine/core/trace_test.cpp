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

// The line is the stamp and the fields dumped as one object in that order, a field named like a
// stamp member taking its place; the fields' own text (escapes, numbers, nesting) as the library writes it.
TEST(Trace, ALineIsTheStampThenTheFieldsAsOneObject) {
    const double time = Time::time, unscaled = Time::unscaledTime;
    const std::int64_t frame = Time::frameCount;
    Time::time = 12.345678;
    Time::unscaledTime = 0.1;
    Time::frameCount = 741;
    auto expected = [](std::string_view kind, const nlohmann::json& fields) {
        nlohmann::ordered_json line;
        line["t"] = 12.3457;
        line["rt"] = 0.1;
        line["frame"] = 741;
        line["kind"] = kind;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
        return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    const std::vector<std::pair<std::string, nlohmann::json>> cases = {
        {"entity", {{"op", "show"}, {"id", -3}, {"asset", "Assets/A.json"}, {"group", ""}}},
        {"monster", {{"at", {1.5, -0.0, 1e-7}}, {"hp", 12.0}, {"full", 40u}, {"big", 1e300}}},
        {"log", {{"text", "a \"quoted\"\\ line\n\tnext \x01"}, {"level", "info"}}},
        {"log", {{"text", "caf\xc3\xa9 and a broken \xff byte"}}},
        {"odd \"kind\"",
         {{"key with space", nullptr}, {"k\xc3\xa9y", true}, {"nested", {{"b", 1}, {"a", {}}}}}},
        {"event", {{"kind", "overridden"}, {"frame", "x"}, {"z", 1}}},
        {"empty", nlohmann::json::object()},
        {"notobject", nlohmann::json(5)},
    };
    for (const auto& [kind, fields] : cases) {
        std::ostringstream out;
        Trace::OpenStream(&out);
        Trace::Write(kind, fields);
        Trace::Close();
        nlohmann::json shown = fields.is_object() ? fields : nlohmann::json::object();
        EXPECT_EQ(out.str(), expected(kind, shown)) << kind << " " << fields.dump();
    }
    Time::time = time;
    Time::unscaledTime = unscaled;
    Time::frameCount = frame;
}

// Fields listed by key give the line the object form gives, escapes and numbers alike.
TEST(Trace, FieldsListedByKeyWriteTheSameLineAsAnObject) {
    auto line = [](auto write) {
        std::ostringstream out;
        Trace::OpenStream(&out);
        write();
        Trace::Close();
        return out.str();
    };
    const std::string odd = "Assets/\"odd\"/caf\xc3\xa9\x01.json";
    EXPECT_EQ(
        line([&] {
            Trace::WriteFields(
                "entity", {{"asset", odd}, {"group", ""}, {"id", -42}, {"logic", "Npc"}, {"op", "show"}});
        }),
        line([&] {
            Trace::Write("entity",
                         {{"asset", odd}, {"group", ""}, {"id", -42}, {"logic", "Npc"}, {"op", "show"}});
        }));
    EXPECT_EQ(line([] {
                  Trace::WriteFields("form", {{"serial", std::int64_t{1} << 40}});
              }),
              line([] {
                  Trace::Write("form", {{"serial", std::int64_t{1} << 40}});
              }));
    // A text that needs escaping is found wherever the odd byte stands (texts are looked at a word at
    // a time): next to the plain bytes, each is written as the library writes it.
    for (const unsigned char byte :
         {0x00, 0x01, 0x1f, 0x20, 0x21, 0x22, 0x5c, 0x7e, 0x7f, 0x80, 0xc3, 0xff}) {
        for (std::size_t at = 0; at < 17; ++at) {
            std::string text(17, 'a');
            text[at] = static_cast<char>(byte);
            SCOPED_TRACE(testing::Message() << "byte " << int(byte) << " at " << at);
            EXPECT_EQ(line([&] {
                          Trace::WriteFields("k", {{"v", text}});
                      }),
                      line([&] {
                          Trace::Write("k", {{"v", text}});
                      }));
        }
    }
}

// Each line's stamp is the time and frame of its own write, however the lines before it were stamped:
// lines of one frame, a time set within a frame, a zero of the other sign, a frame gone back.
TEST(Trace, EveryLineIsStampedWithItsOwnTimeAndFrame) {
    const double time = Time::time, unscaled = Time::unscaledTime;
    const std::int64_t frame = Time::frameCount;
    struct Stamp {
        double t, rt;
        std::int64_t frame;
    };
    const std::vector<Stamp> stamps = {{1.5, 2.5, 10},  {1.5, 2.5, 10},  {1.75, 2.5, 10},
                                       {1.75, 2.5, 11}, {0.0, 0.0, 12},  {-0.0, 0.0, 12},
                                       {0.0, -0.0, 12}, {0.0, -0.0, 12}, {1.5, 2.5, 10}};
    std::ostringstream out;
    Trace::OpenStream(&out);
    std::string expected;
    for (size_t i = 0; i < stamps.size(); ++i) {
        Time::time = stamps[i].t;
        Time::unscaledTime = stamps[i].rt;
        Time::frameCount = stamps[i].frame;
        if (i % 2 == 0)
            Trace::WriteFields("step", {{"i", static_cast<int>(i)}});
        else
            Trace::Write("step", {{"i", static_cast<int>(i)}});
        nlohmann::ordered_json line;
        line["t"] = stamps[i].t;
        line["rt"] = stamps[i].rt;
        line["frame"] = stamps[i].frame;
        line["kind"] = "step";
        line["i"] = i;
        expected += line.dump() + "\n";
    }
    Trace::Close();
    EXPECT_EQ(out.str(), expected);
    Time::time = time;
    Time::unscaledTime = unscaled;
    Time::frameCount = frame;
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
