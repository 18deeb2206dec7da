/*
 * Follows a level report from the ZorGameAnalytics hub through its providers to the two places it
 * ends up: a line in analytics.jsonl in the save folder and a line in the engine trace. The hub's
 * first frame initializes the providers, which then subscribe to its events, so most tests step
 * one frame before they report. The event log and the trace are static state shared by all tests
 * here, which is why the fixture resets them on both sides. The later tests cover a save folder
 * that can not be written and a file left with half a line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../data/test_support.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "game/platform/analytics_event_log.h"
#include "game/platform/game_analytics_provider.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {
namespace {

using testing_data::LogCapture;
using testing_data::ReadFile;
using testing_data::TempDir;

// Parses one JSON object per line. With a kind, only lines whose "kind" matches are returned;
// without one, all are. A line that is not valid JSON throws and fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& text, const std::string& kind = {}) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        nlohmann::json j = nlohmann::json::parse(line);
        if (kind.empty() || j.value("kind", "") == kind)
            out.push_back(std::move(j));
    }
    return out;
}

// A second provider that notes what reaches it, and when it joined.
class NotingProvider final : public IGameAnalyticsProvider {
public:
    // The notes belong to the test and must outlive the provider.
    explicit NotingProvider(std::vector<std::string>* notes) : notes_(notes) {}
    void Initialize(bool consent) override {
        notes_->push_back(consent ? "init consent" : "init");
        // Subscribes through the static instance, so the hub must exist by then. The handler
        // captures this, which holds because the hub owns its providers.
        ZorGameAnalytics::instance->On_LevelStart1 += [this](const std::string& name, int score) {
            notes_->push_back("start " + name + " " + std::to_string(score));
        };
    }

private:
    std::vector<std::string>* notes_;
};

class Analytics : public ::testing::Test {
protected:
    // The save folder is set before the hub has its first frame, so nothing is written outside the
    // temp folder.
    Analytics() {
        AnalyticsEventLog::Reset();
        AnalyticsEventLog::SetSaveDirectory(dir.path() / "save");
        engine::Trace::OpenStream(&trace);
        hub = engine.world().CreateObject("GameEntry")->AddComponent<ZorGameAnalytics>();
    }
    // This body runs before the members are destroyed, so the trace is closed while the stream it
    // writes to is still there.
    ~Analytics() override {
        engine::Trace::Close();
        AnalyticsEventLog::Reset();
        AnalyticsEventLog::SetSaveDirectory({});
    }
    std::vector<nlohmann::json> FileLines() const {
        return JsonLines(ReadFile(dir.path() / "save" / "analytics.jsonl"));
    }

    TempDir dir;
    LogCapture log;
    std::ostringstream trace;
    engine::Engine engine;
    ZorGameAnalytics* hub = nullptr;
};

TEST_F(Analytics, TheHubIsTheInstanceWithOneProviderAndReportsBeforeItsFirstFrameReachNoOne) {
    EXPECT_EQ(ZorGameAnalytics::instance, hub);
    ASSERT_EQ(hub->AnalyticsProviders.size(), 1u);
    EXPECT_NE(dynamic_cast<GameAnalyticsProvider*>(hub->AnalyticsProviders[0].get()), nullptr);

    // No provider has subscribed yet, so the report goes nowhere. It is not kept for later either:
    // the file and the trace are still empty after the frame.
    hub->LevelStart("Level1", 0);
    EXPECT_FALSE(hub->On_LevelStart1);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(AnalyticsEventLog::IsInitialized());
    EXPECT_TRUE(FileLines().empty());
    EXPECT_TRUE(JsonLines(trace.str(), "analytics").empty());
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(Analytics, EachReportIsOneLineInTheFileAndOneTraceLineWithItsStatusNamesAndScore) {
    engine.Frame(1.0f / 60.0f);
    hub->LevelStart("Level3", 0);
    hub->LevelSuccess("Level3", 0);
    // Raises the event directly instead of calling LevelFail; the provider listens to the event,
    // so the line comes out the same.
    hub->On_LevelFail1("Level4", 0);
    // The overloads with more names keep them in the order given, here world, level and then the
    // part of the level.
    hub->LevelStart("World1", "Level2", 5);
    hub->LevelFail("World1", "Level2", "Boss", 7);

    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    struct Expected {
        const char* status;
        std::vector<std::string> names;
        int score;
    };
    // A success is written with the status "complete".
    const Expected expected[] = {{"start", {"Level3"}, 0},
                                 {"complete", {"Level3"}, 0},
                                 {"fail", {"Level4"}, 0},
                                 {"start", {"World1", "Level2"}, 5},
                                 {"fail", {"World1", "Level2", "Boss"}, 7}};
    const auto traced = JsonLines(trace.str(), "analytics");
    ASSERT_EQ(traced.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["status"], expected[i].status);
        EXPECT_EQ(lines[i]["names"].get<std::vector<std::string>>(), expected[i].names);
        EXPECT_EQ(lines[i]["score"], expected[i].score);
        // UTC with milliseconds, such as 2024-05-01T12:00:00.123Z. Only the form is checked, since
        // the value differs on each run.
        EXPECT_THAT(
            lines[i]["time"].get<std::string>(),
            testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z"));
        EXPECT_EQ(traced[i]["status"], expected[i].status);
        EXPECT_EQ(traced[i]["names"].get<std::vector<std::string>>(), expected[i].names);
        EXPECT_EQ(traced[i]["score"], expected[i].score);
    }
    // The members in the order a reader expects.
    const std::string first = ReadFile(dir.path() / "save" / "analytics.jsonl").substr(0, 46);
    // Compares raw text because parsed objects do not show member order. The 46 characters stop
    // just before the time, the one part that changes.
    EXPECT_EQ(first, R"({"status":"start","names":["Level3"],"score":0)");
}

TEST_F(Analytics, EveryProviderHearsEveryReportInListOrder) {
    std::vector<std::string> notes;
    // Added before the first frame, so that frame initializes it together with the hub's own
    // provider.
    hub->AnalyticsProviders.push_back(std::make_unique<NotingProvider>(&notes));
    engine.Frame(1.0f / 60.0f);
    // One handler from each of the two providers.
    EXPECT_EQ(hub->On_LevelStart1.Count(), 2u);
    hub->LevelStart("Level2", 0);
    EXPECT_EQ(notes, (std::vector<std::string>{"init consent", "start Level2 0"}));
    // The added provider only takes notes, so the file still gets a single line.
    EXPECT_EQ(FileLines().size(), 1u);
}

TEST_F(Analytics, AFileThatCanNotBeWrittenIsReportedAndTheTraceStillHasTheEvent) {
    // The save folder is a file, so the log file can not be made in it.
    dir.Write("blocked", "x");
    // A path below a regular file can not be created, which makes the write fail without touching
    // permissions.
    AnalyticsEventLog::SetSaveDirectory(dir.path() / "blocked");
    engine.Frame(1.0f / 60.0f);
    hub->LevelFail("Level1", 0);
    EXPECT_TRUE(log.Contains("Analytics event 'fail' is not written to")) << log.All();
    EXPECT_EQ(JsonLines(trace.str(), "analytics").size(), 1u);
}

TEST_F(Analytics, AFolderThatCanNotBeWrittenIsReportedOnceAndEventsAreWrittenWhenItIsBack) {
    dir.Write("blocked", "x");
    AnalyticsEventLog::SetSaveDirectory(dir.path() / "blocked");
    engine.Frame(1.0f / 60.0f);
    // Five levels with two reports each make ten events: ten trace lines, but one warning.
    for (int level = 1; level <= 5; ++level) {
        hub->LevelStart("Level" + std::to_string(level), 0);
        hub->LevelFail("Level" + std::to_string(level), 0);
    }
    EXPECT_EQ(log.Count("is not written to"), 1) << "one warning, not one per event: " << log.All();
    EXPECT_EQ(JsonLines(trace.str(), "analytics").size(), 10u);

    // With the file gone, a folder of that name can be made. The next report tries again by
    // itself, with no call to set the folder a second time.
    std::filesystem::remove(dir.path() / "blocked");
    hub->LevelStart("Level6", 0);
    EXPECT_TRUE(
        log.Contains("written to '" + (dir.path() / "blocked" / "analytics.jsonl").string() + "' again"))
        << log.All();
    const auto lines = JsonLines(ReadFile(dir.path() / "blocked" / "analytics.jsonl"));
    // Only Level6 is there; the ten events missed meanwhile are not written afterwards.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["names"][0], "Level6");
}

TEST_F(Analytics, ALineCutOffByAKilledRunLeavesTheNextLineWhole) {
    // One whole line, then a piece with no line end, as a run that died while writing would leave
    // it.
    dir.Write("save/analytics.jsonl",
              R"({"status":"start","names":["Level1"],"score":0,"time":"2024-05-01T12:00:00.123Z"})"
              "\n"
              R"({"status":"comp)");
    engine.Frame(1.0f / 60.0f);
    hub->LevelStart("Level2", 0);
    // Split by hand, because JsonLines would throw on the cut-off line.
    std::istringstream in(ReadFile(dir.path() / "save" / "analytics.jsonl"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The new event starts a line of its own. Appended straight to the piece, it would leave two
    // lines and neither the second could be parsed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"status":"comp)") << "the cut-off line is left as it was";
    const nlohmann::json last = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(last["names"][0], "Level2");
}

TEST_F(Analytics, DestroyingTheHubClearsTheInstance) {
    engine.world().Destroy(hub->gameObject());
    // The instance is checked after a frame has run. From here the fixture's hub pointer must not
    // be used, and its destructor does not.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(ZorGameAnalytics::instance, nullptr);
}

}  // namespace
}  // namespace ZorSpace
