/*
 * Drives a whole framework through the fixture and checks what its modules do together, which
 * tests of single modules can't show. A test calls Make() before it uses fw, changes something
 * through a module, and runs Frame() where the effect belongs to a frame: queued events are
 * delivered, the current procedure updates, scaled time advances and changed settings are saved.
 * Faults don't come back as exceptions here. They show as a false result or a refused value,
 * together with a line in the captured log.
 */
#include "framework/framework.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/trace.h"
#include "fixture.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/form_manager.h"
#include "framework/game_speed.h"
#include "framework/log.h"
#include "framework/procedure_manager.h"
#include "framework/settings_store.h"
#include "framework/sound_manager.h"

namespace framework {
namespace {

using testing_support::FrameworkTest;

class Ping final : public GameEventArgs {
public:
    int Id() const override { return EventIdOf<Ping>(); }
    // This name is what the trace writes as the event's "name", which the trace test looks for.
    const char* TraceName() const override { return "Ping"; }
};

class Recording final : public ProcedureBase {
public:
    explicit Recording(std::vector<std::string>* log) : log_(log) {}
    // Start() finds the procedure by this text, so it must match the argument given in the test.
    std::string_view Name() const override { return "ProcedureMain"; }

protected:
    void OnUpdate(ProcedureManager&, float, float) override { log_->push_back("procedure"); }

private:
    // Borrowed from the test body. The fixture's framework still owns this procedure after that
    // vector is gone, so only OnUpdate writes here and no frame may run past the body.
    std::vector<std::string>* log_;
};

// The event handler captures nothing, so it reaches the test's vector through this pointer, which
// is valid only inside that test.
std::vector<std::string>* g_order = nullptr;

TEST_F(FrameworkTest, UpdatesItsModulesInTheFixedOrder) {
    std::vector<std::string> order;
    g_order = &order;
    Make();
    fw->procedures().Add(std::make_unique<Recording>(&order));
    fw->procedures().Start("ProcedureMain");
    EventHandler::Function onPing = [](EventSender, const GameEventArgs&) { g_order->push_back("event"); };
    fw->events().Subscribe(EventIdOf<Ping>(), onPing);
    // Fire() only queues the event. The handler runs at the dispatch inside Frame().
    fw->events().Fire(nullptr, std::make_unique<Ping>());
    Frame();
    // One entry from each module: events go out before the procedure updates, so a procedure
    // already sees the effects of that frame's events.
    EXPECT_EQ(order, (std::vector<std::string>{"event", "procedure"}));
    // The handler is still subscribed, so the pointer must not go on naming a vector that is about
    // to be destroyed.
    g_order = nullptr;
}

TEST_F(FrameworkTest, LoadsGroupsFromContent) {
    WriteContent("Assets/GameMain/Configs/Groups.json", R"({
        "entityGroups": [{"name": "Plane", "instanceCapacity": 4, "instanceExpireTime": 30},
                         {"name": "Effect"}],
        "uiGroups": [{"name": "Default", "depth": 0}, {"name": "Top", "depth": 5}],
        "soundGroups": [{"name": "Music", "agents": 1}, {"name": "Sound", "agents": 8, "volume": 0.5}]})");
    Make();
    ASSERT_TRUE(fw->LoadGroups()) << log.All();
    ASSERT_NE(fw->entities().GetEntityGroup("Plane"), nullptr);
    EXPECT_EQ(fw->entities().GetEntityGroup("Plane")->Pool().Capacity(), 4);
    EXPECT_FLOAT_EQ(fw->entities().GetEntityGroup("Plane")->Pool().ExpireTime(), 30.0f);
    // "Effect" gives no instanceCapacity, so 16 is the default rather than a value from the file.
    EXPECT_EQ(fw->entities().GetEntityGroup("Effect")->Pool().Capacity(), 16);
    EXPECT_EQ(fw->forms().GetUIGroup("Top")->Depth(), 5);
    EXPECT_EQ(fw->sound().GetSoundGroup("Sound")->AgentCount(), 8);
    EXPECT_FLOAT_EQ(fw->sound().GetSoundGroup("Sound")->Volume(), 0.5f);
}

// Loading is all or nothing. Several cases put a valid group "A" before the fault, and it must not
// be left behind. One framework serves all cases, so a group that leaked from one would also fail
// those after it.
TEST_F(FrameworkTest, ABadGroupsFileAddsNothingAndSaysWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    // In order: an unknown key in the second entry (the index in the path counts from 0), a
    // repeated name, a number below its minimum, an unknown top-level key, and JSON cut short,
    // which is reported by file and line.
    const std::vector<Case> cases = {
        {R"({"entityGroups": [{"name": "A"}, {"name": "B", "capacity": 3}]})", "/entityGroups/1"},
        {R"({"uiGroups": [{"name": "A"}, {"name": "A"}]})", "the group name 'A' is repeated"},
        {R"({"soundGroups": [{"name": "S", "agents": 0}]})", "must be at least 1"},
        {R"({"entityGroups": [{"name": "A"}], "formGroups": []})", "formGroups"},
        {R"({"entityGroups": [)", "Groups.json:1:"},
    };
    Make();
    for (const Case& c : cases) {
        // Without this a message from an earlier case could satisfy the check.
        log.lines.clear();
        WriteContent("Assets/GameMain/Configs/Groups.json", c.text);
        EXPECT_FALSE(fw->LoadGroups());
        EXPECT_TRUE(log.Contains(c.message)) << c.text << "\n" << log.All();
        EXPECT_FALSE(fw->entities().HasEntityGroup("A"));
        EXPECT_FALSE(fw->forms().HasUIGroup("A"));
    }
}

TEST_F(FrameworkTest, GameSpeedWritesTheTimeScaleAndResets) {
    Make();
    GameSpeed& speed = fw->gameSpeed();
    speed.SetSpeed(0.3f);
    // The time scale changes at the call, before any frame runs.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.3f);
    Frame();
    // The fixture's frame lasts 1/60 s unscaled, so at speed 0.3 the game sees 0.3 / 60 = 0.005 s.
    EXPECT_FLOAT_EQ(engine::Time::deltaTime, 0.3f / 60.0f);
    speed.SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(speed.Speed(), 0.3f) << "a negative speed is refused";
    EXPECT_TRUE(log.Contains("Game speed '-1' is invalid"));
    speed.ResetNormalGameSpeed();
    EXPECT_TRUE(speed.IsNormalGameSpeed());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(FrameworkTest, LogsAndEventsReachTheTrace) {
    std::ostringstream trace;
    engine::Trace::OpenStream(&trace);
    Make();
    Log::Warning("Show entity failure with error message '{0}'.", "none");
    Log::Debug("not traced at the default trace level");
    EventHandler::Function ignore = [](EventSender, const GameEventArgs&) {};
    fw->events().Subscribe(EventIdOf<Ping>(), ignore);
    fw->events().Fire(nullptr, std::make_unique<Ping>());
    fw->gameSpeed().SetSpeed(0.5f);
    Frame();
    // The trace writes into a local stream, so it has to be closed before that stream is
    // destroyed.
    engine::Trace::Close();
    std::string text = trace.str();
    EXPECT_NE(
        text.find(
            R"("kind":"log","level":"warning","text":"Show entity failure with error message 'none'.")"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("not traced"), std::string::npos);
    EXPECT_NE(text.find(R"("kind":"event","name":"Ping")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("kind":"speed","speed":0.5)"), std::string::npos) << text;
}

TEST_F(FrameworkTest, SettingsChangedInAFrameAreSavedAtItsEnd) {
    Make();
    fw->settings().SetInt("Setting.SoundVolume", 1);
    // SetInt changes only the value in memory. The file appears when the frame ends.
    EXPECT_FALSE(std::filesystem::exists(fw->settings().FilePath()));
    Frame();
    ASSERT_TRUE(std::filesystem::exists(fw->settings().FilePath()));
    // A second store on the same folder proves the value came from disk and not from the
    // framework's memory.
    SettingsStore reread(dir.path() / "save");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("Setting.SoundVolume"), 1);
}

TEST_F(FrameworkTest, ASaveThatFailedGetsOneMoreTryWhenTheRunEnds) {
    // A file where the save folder should be: the first save fails and a retry pause starts.
    dir.Write("save", "not a folder");
    Make();
    fw->settings().SetInt("Setting.SoundVolume", 1);
    Frame();
    ASSERT_EQ(fw->settings().FailedSaves(), 1);
    // The player makes room and quits within the pause.
    std::filesystem::remove(dir.path() / "save");
    // The folder could be made now, but a single frame doesn't outlast the pause, so no save is
    // tried.
    Frame();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save")) << "the pause is still running";
    // Destroying the framework makes the last save without waiting for the pause, so the file may
    // be read only after this.
    fw.reset();
    SettingsStore reread(dir.path() / "save");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetInt("Setting.SoundVolume"), 1) << "the change made before quitting is saved";
}

}  // namespace
}  // namespace framework
