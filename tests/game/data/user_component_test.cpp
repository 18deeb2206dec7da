/*
 * Runs UserComponent against a real settings store, configuration and event pool in a temporary
 * folder, covering level and gold changes, damaged records, restarts and bad configuration. A test
 * usually puts a record into the settings first, because Init is what reads it, then calls Make
 * and changes the player's data. Stored shows the record held by the store, and Delivered pumps
 * the pool and returns the running number of change events. The file on disk changes only when a
 * test saves the settings or writes the file itself, which is how the restart tests tell memory
 * from disk.
 */
#include "game/data/user_component.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/content_root.h"
#include "framework/config_manager.h"
#include "framework/error.h"
#include "framework/event_pool.h"
#include "framework/settings_store.h"
#include "game/flow/game_events.h"
#include "test_support.h"

namespace ZorSpace {
namespace {

using testing_data::LogCapture;
using testing_data::ReadFile;
using testing_data::TempDir;

// Compared as plain text, so member order and the absence of spaces are part of what is expected.
constexpr const char* kNewPlayer =
    R"({"GoldCount":0,"LevelIndex":1,"UILevelIndex":1,"GameCount":0,"OpenLuckyBoxIndex":1,"OwnerKeyCount":0})";

// Builds the text in the same member order as kNewPlayer, with the last three members fixed at
// their starting values. Record(0, 1, 1) is therefore equal to kNewPlayer; a change to the written
// format has to be made in both.
std::string Record(int gold, int level, int uiLevel) {
    return "{\"GoldCount\":" + std::to_string(gold) + ",\"LevelIndex\":" + std::to_string(level) +
           ",\"UILevelIndex\":" + std::to_string(uiLevel) +
           ",\"GameCount\":0,\"OpenLuckyBoxIndex\":1,\"OwnerKeyCount\":0}";
}

// Holds the collaborators that outlive a single component. dir comes first because content and
// settings take their paths from it, and user comes after config, settings and events so that it
// is destroyed before the objects it was given.
class UserComponentTest : public ::testing::Test {
protected:
    UserComponentTest() : content(dir.path()), settings(dir.path() / "save") {
        events.Subscribe(UserDataChangedEvent::EventId(), this, &UserComponentTest::OnChanged);
    }

    /// A store over the settings with "MaxLevelCount" = maxLevel, initialised.
    UserComponent& Make(int maxLevel) {
        // Each call replaces the configuration and the component, so a reference from an earlier
        // Make must not be used afterwards. The settings and the pool stay, and the new component
        // starts from whatever the store holds at that moment.
        config = std::make_unique<framework::ConfigManager>(content);
        EXPECT_TRUE(config->ParseConfig("MaxLevelCount = " + std::to_string(maxLevel), "DefaultConfig.txt"));
        user = std::make_unique<UserComponent>(settings, *config, events);
        user->Init();
        return *user;
    }
    /// Events delivered so far (they arrive at the pool's next update).
    int Delivered() {
        // The count is a running total that is not reset, so a test expecting one more event after
        // the first expects 2, not 1.
        events.Update();
        return changed;
    }
    // The placeholder turns an absent record into a readable mismatch instead of an access to an
    // empty optional.
    std::string Stored() const { return settings.GetObject("Setting.User").value_or("<none>"); }

    void OnChanged(framework::EventSender sender, const framework::GameEventArgs&) {
        ++changed;
        // The sender must be the component Make built last. Delivering an event from a component
        // that a test made by itself would fail here.
        EXPECT_EQ(sender, user.get());
    }

    TempDir dir;
    LogCapture log;
    engine::ContentRoot content;
    std::unique_ptr<framework::ConfigManager> config;
    framework::SettingsStore settings;
    framework::EventPool events;
    std::unique_ptr<UserComponent> user;
    int changed = 0;
};

TEST_F(UserComponentTest, FirstRunStartsAtLevelOneAndWritesNothingUntilTheFirstSave) {
    UserComponent& u = Make(20);
    EXPECT_EQ(u.GetLevel(), 1);
    EXPECT_EQ(u.GetUILevel(), 1);
    EXPECT_EQ(u.MaxLevel(), 20);
    // Init fills in the defaults in memory only: the store has no record, is not dirty, and no
    // event is waiting.
    EXPECT_FALSE(settings.HasSetting("Setting.User"));
    EXPECT_FALSE(settings.Dirty());
    EXPECT_EQ(Delivered(), 0);

    // Saves the record even though no value changed, and queues one event for it.
    u.Cached();
    EXPECT_EQ(Stored(), kNewPlayer);
    EXPECT_EQ(Delivered(), 1);
}

TEST_F(UserComponentTest, AddLevelWrapsAtMaxLevelWhileTheShownNumberKeepsCounting) {
    struct Case {
        int maxLevel, level, uiLevel;
        int nextLevel, nextUiLevel;
    };
    // From 19 of 20 the level goes to 20, and from 20 back to 1 while the shown number goes on to
    // 21. With a single level it stays at 1 and only the shown number moves. A stored 25 of 20
    // also goes to 1, not to 26.
    for (const Case& c :
         {Case{20, 1, 1, 2, 2}, Case{20, 19, 19, 20, 20}, Case{20, 20, 20, 1, 21}, Case{20, 20, 40, 1, 41},
          Case{1, 1, 1, 1, 2}, Case{1, 1, 2, 1, 3}, Case{20, 25, 25, 1, 26}}) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxLevel << " level " << c.level);
        // Leaves the store with nothing but this case's record, since the store is shared by the
        // whole loop.
        settings.RemoveAllSettings();
        settings.SetObject("Setting.User", Record(0, c.level, c.uiLevel));
        UserComponent& u = Make(c.maxLevel);
        // A level beyond the configured count (the content shrank) is kept until the next win.
        EXPECT_EQ(u.GetLevel(), c.level);
        u.AddLevel();
        EXPECT_EQ(u.GetLevel(), c.nextLevel);
        EXPECT_EQ(u.GetUILevel(), c.nextUiLevel);
        EXPECT_EQ(Stored(), Record(0, c.nextLevel, c.nextUiLevel));
    }
}

TEST_F(UserComponentTest, GoldNeverGoesBelowZeroAndUseGoldSpendsOnlyWhatThereIs) {
    settings.SetObject("Setting.User", Record(3, 1, 1));
    UserComponent& u = Make(20);
    EXPECT_EQ(u.GoldCount(), 3);

    // Asking for 5 with 3 in hand is refused as a whole: no partial spending, no save and no
    // event.
    EXPECT_FALSE(u.UseGold(5));
    EXPECT_EQ(u.GoldCount(), 3);
    EXPECT_EQ(Delivered(), 0);
    EXPECT_EQ(Stored(), Record(3, 1, 1));

    // Spending nothing counts as a success and still saves, so it fires an event although the
    // balance stays at 3.
    EXPECT_TRUE(u.UseGold(0));
    EXPECT_EQ(Delivered(), 1);
    EXPECT_TRUE(u.UseGold(3));
    EXPECT_EQ(u.GoldCount(), 0);
    EXPECT_EQ(Stored(), Record(0, 1, 1));
    EXPECT_EQ(Delivered(), 2);

    u.AddGold(3);
    // 3 - 5 would be -2 and is held at 0. The shortfall is not remembered, so adding 7 afterwards
    // gives 7, not 5.
    u.AddGold(-5);
    EXPECT_EQ(u.GoldCount(), 0);
    u.AddGold(7);
    EXPECT_EQ(Stored(), Record(7, 1, 1));
}

TEST_F(UserComponentTest, EverySaveFiresOneEventAndClearFiresNone) {
    UserComponent& u = Make(3);
    u.AddLevel();
    // The event waits in the queue until the pool updates; the listener is not called from inside
    // AddLevel.
    EXPECT_EQ(events.QueuedCount(), 1u);
    EXPECT_EQ(Delivered(), 1);
    u.AddGold(10);
    EXPECT_EQ(Delivered(), 2);

    // Writes the new-player record to the store like a save does, but queues nothing, so the total
    // stays at 2.
    u.Clear();
    EXPECT_EQ(events.QueuedCount(), 0u);
    EXPECT_EQ(Delivered(), 2);
    EXPECT_EQ(Stored(), kNewPlayer);
    EXPECT_EQ(u.Data(), UserSetting{});
}

TEST_F(UserComponentTest, ProgressSurvivesARestartThroughTheSettingsFile) {
    UserComponent& u = Make(3);
    u.AddLevel();
    u.AddGold(12);
    ASSERT_TRUE(settings.Save());

    // A second store on the same folder sees only what Save put on disk, so values that lived just
    // in memory would be missing here.
    framework::SettingsStore reopened(dir.path() / "save");
    ASSERT_TRUE(reopened.Load());
    UserComponent again(reopened, *config, events);
    again.Init();
    EXPECT_EQ(again.Data(), u.Data());
    EXPECT_EQ(again.GetLevel(), 2);
    EXPECT_EQ(again.GoldCount(), 12);
}

TEST_F(UserComponentTest, AnUnreadableRecordFallsBackMemberByMemberAndIsLeftAloneUntilTheNextSave) {
    struct Case {
        const char* what;
        std::string stored;
        UserSetting expected;
        const char* warning;
    };
    UserSetting partly;
    // What survives of the third case: 5 and 9 are read, and the quoted "3" counts as 3. The
    // fraction 4.5, the 3000000000 that exceeds 2147483647 and the missing member each fall back
    // to their own default without spoiling the others.
    partly.GoldCount = 5;
    partly.LevelIndex = 3;  // written as "3"
    partly.GameCount = 9;
    const Case cases[] = {
        {"not JSON", "{GoldCount:5", UserSetting{}, "the text is not JSON"},
        {"an array", "[1,2,3]", UserSetting{}, "the JSON is not an object"},
        {"wrong and missing members",
         R"({"GoldCount":5,"LevelIndex":"3","UILevelIndex":4.5,"GameCount":9,"OpenLuckyBoxIndex":3000000000,"Extra":1})",
         partly, "'UILevelIndex' is 4.5, not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.RemoveAllSettings();
        log.lines.clear();
        settings.SetString("Setting.User", c.stored);
        UserComponent& u = Make(20);
        EXPECT_EQ(u.Data(), c.expected);
        EXPECT_TRUE(log.Contains(c.warning)) << log.All();
        // Reading a damaged record does not repair it in the store; the old text stays until
        // something saves.
        EXPECT_EQ(Stored(), c.stored);
        u.AddLevel();
        UserSetting next = c.expected;
        // The level counts on from what was read, 1 to 2 or 3 to 4. The shown number was
        // unreadable in all three cases, so it counts from its default 1 to 2.
        next.LevelIndex = c.expected.LevelIndex + 1;
        next.UILevelIndex = 2;
        EXPECT_EQ(Stored(), next.ToJson());
    }
    // The log is cleared at the start of each case, so these two warnings belong to the last one.
    EXPECT_TRUE(log.Contains("'OwnerKeyCount' is missing"));
    EXPECT_TRUE(log.Contains("'OpenLuckyBoxIndex' is 3000000000, not a 32-bit integer"));
}

TEST_F(UserComponentTest, AStoredValueThatIsNotTextIsAnUnreadableRecordAndTheOtherSettingsStay) {
    struct Case {
        std::string stored;
        const char* kind;
    };
    // The record is kept as a string that contains JSON text. A value of another kind is refused,
    // even the last case, a real JSON object whose members would all be readable.
    const Case cases[] = {
        {"5", "an integer"},
        {"2.5", "a number"},
        {"true", "a bool"},
        {"null", "null"},
        {"[1,2]", "a JSON array"},
        {"{\"GoldCount\":7,\"LevelIndex\":3,\"UILevelIndex\":3,\"GameCount\":0,\"OpenLuckyBoxIndex\":1,"
         "\"OwnerKeyCount\":0}",
         "a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log.lines.clear();
        const std::string file =
            "{\"Setting.Language\": \"ChineseSimplified\", \"Setting.MusicMuted\": true, "
            "\"Setting.User\": " +
            c.stored + "}";
        const auto path = dir.Write("save/Settings.json", file);
        ASSERT_TRUE(settings.Load()) << "the file is readable: " << log.All();
        UserComponent& u = Make(20);
        EXPECT_EQ(u.Data(), UserSetting{});
        EXPECT_TRUE(log.Contains(std::string("warning: Setting 'Setting.User' is not read whole (it holds ") +
                                 c.kind + ", not the record's JSON text)"))
            << log.All();
        // Succeeds without writing, because reading the bad value did not make the store dirty.
        // The byte comparison below would catch a rewrite that merely changed the layout.
        EXPECT_TRUE(settings.SaveIfDirty());
        EXPECT_EQ(ReadFile(path), file) << "the file stays as it is until the next save";

        // Counts from the defaults, so level 1 becomes 2, and this save replaces the bad value
        // while the language and music settings are carried over.
        u.AddLevel();
        ASSERT_TRUE(settings.SaveIfDirty());
        framework::SettingsStore reopened(dir.path() / "save");
        ASSERT_TRUE(reopened.Load());
        EXPECT_EQ(reopened.GetObject("Setting.User"), Record(0, 2, 2));
        EXPECT_EQ(reopened.GetString("Setting.Language"), "ChineseSimplified");
        EXPECT_TRUE(reopened.GetBool("Setting.MusicMuted"));
    }
}

TEST_F(UserComponentTest, WholeNumbersAreReadHoweverTheyAreWritten) {
    struct Case {
        const char* written;
        int read;  // 0: not read
    };
    // What counts is the value, not the notation: 57.0 and 5.7e1 are whole and accepted, also in
    // quotes for 57.0. A leading plus, trailing letters, an empty string, and numbers outside 32
    // bits such as 1e10 are refused. Zero marks a refusal, so a readable 0 cannot be a case in
    // this table.
    const Case cases[] = {{"57", 57},    {"57.0", 57},          {"\"57\"", 57}, {"\"57.0\"", 57}, {"-3", -3},
                          {"5.7e1", 57}, {"\"+57\"", 0},        {"57.5", 0},    {"\"57x\"", 0},   {"\"\"", 0},
                          {"1e10", 0},   {"\"2147483648\"", 0}, {"true", 0},    {"null", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        std::vector<std::string> problems;
        const std::string text = std::string(R"({"GoldCount":0,"LevelIndex":1,"UILevelIndex":)") + c.written +
                                 R"(,"GameCount":0,"OpenLuckyBoxIndex":1,"OwnerKeyCount":0})";
        UserSetting u = UserSetting::FromJson(text, problems);
        if (c.read != 0) {
            // front() would be invalid on an empty vector, but gtest evaluates the streamed
            // message only when the check fails, and then there is an entry.
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_EQ(u.UILevelIndex, c.read);
        } else {
            EXPECT_EQ(problems.size(), 1u);
            // A refused member takes its default of 1 and adds exactly one problem.
            EXPECT_EQ(u.UILevelIndex, 1);
        }
    }
}

TEST_F(UserComponentTest, ACopyOfTheOldRecordIsKeptBeforeTheFirstSaveReplacesAnUnreadableMember) {
    const std::string old =
        R"({"GoldCount":0,"LevelIndex":2,"UILevelIndex":"fifty-seven","GameCount":0,"OpenLuckyBoxIndex":1,"OwnerKeyCount":0})";
    settings.SetString("Setting.User", old);
    ASSERT_TRUE(settings.Save());
    // Takes the bytes before anything changes them, to prove later that the copy is the old file
    // and not the one just saved.
    const std::string file = ReadFile(settings.FilePath());
    ASSERT_TRUE(settings.Load());
    UserComponent& u = Make(20);
    u.AddLevel();
    ASSERT_TRUE(settings.SaveIfDirty());
    const auto aside = settings.FilePath().string() + ".unreadable";
    EXPECT_EQ(ReadFile(aside), file) << "the old record is kept aside";
    EXPECT_TRUE(log.Contains("Kept a copy of")) << log.All();
    u.AddLevel();
    ASSERT_TRUE(settings.SaveIfDirty());
    // A second copy would be looked for under this name. The first save already replaced the bad
    // member, so there is nothing left to preserve.
    EXPECT_FALSE(std::filesystem::exists(aside + ".1")) << "only before the first save";

    // A record read whole keeps no copy.
    framework::SettingsStore clean(dir.path() / "clean");
    clean.SetObject("Setting.User", Record(0, 2, 2));
    ASSERT_TRUE(clean.Save());
    // This component fires into the shared pool too, but the test does not update the pool
    // afterwards; doing so would trip the sender check in OnChanged.
    UserComponent whole(clean, *config, events);
    whole.Init();
    whole.AddLevel();
    ASSERT_TRUE(clean.SaveIfDirty());
    EXPECT_FALSE(std::filesystem::exists(clean.FilePath().string() + ".unreadable"));
}

TEST_F(UserComponentTest, AddLevelNeverYieldsALevelBelowOne) {
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int. Adding one to -1 gives 0, which is still below the first level, so the result has to
    // be raised to 1.
    for (int stored : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(stored);
        settings.SetObject("Setting.User", Record(0, stored, 5));
        UserComponent& u = Make(3);
        EXPECT_EQ(u.GetLevel(), stored) << "kept as stored; the game plays level 1 for it";
        u.AddLevel();
        EXPECT_EQ(u.GetLevel(), 1);
        EXPECT_EQ(u.GetUILevel(), 6);
    }
}

TEST_F(UserComponentTest, MaxLevelCountMustBeAWholeNumberOfAtLeastOneAndItsFileIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Covers three kinds of fault with separate messages: absent, not an integer, and below one. A
    // number too large for an int is reported as not an integer, just like a word or a fraction.
    const Case cases[] = {
        {"Other = 1\n", "'MaxLevelCount' is missing from DefaultConfig.txt"},
        {"MaxLevelCount = three\n", "'MaxLevelCount' value 'three' in DefaultConfig.txt is not an integer"},
        {"MaxLevelCount = 2.5\n", "in DefaultConfig.txt is not an integer"},
        {"MaxLevelCount = 99999999999\n", "in DefaultConfig.txt is not an integer"},
        {"MaxLevelCount = 0\n",
         "'MaxLevelCount' in DefaultConfig.txt is 0: there must be at least one level"},
        {"MaxLevelCount = -4\n", "is -4: there must be at least one level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        framework::ConfigManager bad(content);
        ASSERT_TRUE(bad.ParseConfig(c.text, "DefaultConfig.txt"));
        // Caught by hand instead of with EXPECT_THROW because the message is checked too. Without
        // the ADD_FAILURE a call that does not throw would pass unnoticed.
        try {
            UserComponent::ReadMaxLevel(bad);
            ADD_FAILURE() << "must throw";
        } catch (const framework::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Init has to refuse the same configurations and leave the component uninitialised.
        UserComponent u(settings, bad, events);
        EXPECT_THROW(u.Init(), framework::Error);
        EXPECT_FALSE(u.Initialized());
    }
    framework::ConfigManager good(content);
    ASSERT_TRUE(good.ParseConfig("MaxLevelCount = 1\n", "DefaultConfig.txt"));
    EXPECT_EQ(UserComponent::ReadMaxLevel(good), 1);
}

TEST_F(UserComponentTest, InitNeedsMaxLevelCountAndNothingIsSavedBeforeInit) {
    settings.SetObject("Setting.User", Record(4, 2, 6));
    const framework::ConfigManager noLevelCount(content);
    UserComponent u(settings, noLevelCount, events);
    // None of these calls may touch the stored record. UseGold(0), which succeeds after Init,
    // returns false here.
    u.AddLevel();
    EXPECT_FALSE(u.UseGold(0));
    u.Clear();
    EXPECT_EQ(Stored(), Record(4, 2, 6));
    EXPECT_TRUE(log.Contains("UserComponent.AddLevel before Init is ignored."));

    // A failed Init leaves the component as it was before, so the AddLevel that follows is still
    // ignored and no event is queued.
    EXPECT_THROW(u.Init(), framework::Error);
    EXPECT_FALSE(u.Initialized());
    u.AddLevel();
    EXPECT_EQ(Stored(), Record(4, 2, 6));
    EXPECT_EQ(Delivered(), 0);
}

}  // namespace
}  // namespace ZorSpace
