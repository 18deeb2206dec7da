/*
 * Plants a hand-written settings file, boots the game on it and checks which level is played when
 * the saved one is not available. SaveUser writes the record, ContentWithoutLevel3In supplies
 * content with a gap, and the logged warnings tell which fallback was taken. Each case resets
 * runtime before the next, so that the next Boot starts from the newly written file.
 */
#include <fstream>

#include "framework/form_manager.h"
#include "framework/framework.h"
#include "game/data/user_component.h"
#include "game/game_entry.h"
#include "runtime_fixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ZorSpace::GameEntry;
using ZorSpace::GameResultArgs;

// Runs that start from a saved record the content does not fit.
class SavedProgress : public testing_support::RuntimeTest {
protected:
    void SaveUser(int levelIndex, int uiLevelIndex) {
        fs::create_directories(save);
        // The user record is a JSON document stored as a string inside the outer JSON, hence the
        // escaped quotes. The temporary stream closes at the end of the statement, so the file is
        // complete before a run starts.
        std::ofstream(save / "Settings.json")
            << R"({"Setting.User": "{\"GoldCount\":0,\"LevelIndex\":)" << levelIndex
            << R"(,\"UILevelIndex\":)" << uiLevelIndex
            << R"(,\"GameCount\":0,\"OpenLuckyBoxIndex\":1,\"OwnerKeyCount\":0}"})";
    }
    /// A copy of the shipped content whose `table` has no row for level 3.
    fs::path ContentWithoutLevel3In(const std::string& table) {
        fs::path content = save / "content";
        // The save directory lasts for the whole test, so a copy made for another table, with that
        // table's row cut, must go first.
        fs::remove_all(content);
        fs::create_directories(save);
        fs::copy(fs::path(RW_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        fs::path file = content / "Assets/GameMain/DataTables" / (table + ".txt");
        std::ifstream in(file);
        std::string kept, line;
        while (std::getline(in, line)) {
            // With position 0, rfind matches only at the start of the line. The tabs on both sides
            // of the number keep rows such as 13 or 30.
            if (line.rfind("\t3\t", 0) != 0)
                kept += line + "\n";
        }
        in.close();
        std::ofstream(file, std::ios::trunc) << kept;
        return content;
    }
    int Warnings() const { return CountLogs("warning: "); }
    bool HomeOpen() { return runtime->framework().forms().HasUIForm("Assets/GameMain/UI/HomeForm.json"); }
};

// MaxLevelCount is 10. The store keeps what was saved; the driver plays a level of the content.
TEST_F(SavedProgress, AStoredLevelOutsideTheContentIsPlayedAsALevelOfIt) {
    struct Case {
        int stored;
        int played;
        const char* warning;
    };
    // The expected levels above 10 wrap round: (12 - 1) % 10 + 1 = 2 and (21 - 1) % 10 + 1 = 1.
    // Numbers below 1 give level 1, and 10 itself is still valid, so it brings no warning.
    const Case cases[] = {
        {12, 2, "Saved level 12 is above the 10 levels of the content: level 2 is played instead."},
        {21, 1, "Saved level 21 is above the 10 levels of the content: level 1 is played instead."},
        {0, 1, "Saved level 0 is not a level number: level 1 is played instead."},
        {-4, 1, "Saved level -4 is not a level number: level 1 is played instead."},
        {10, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveUser(c.stored, 9);
        // The log capture spans all the cases of the test, so warnings are counted as a
        // difference.
        const int before = Warnings();
        BootToLoaded();
        EXPECT_EQ(game()->CurLevelNumber, c.played);
        EXPECT_EQ(game()->m_CurLevelUI, 9);
        EXPECT_EQ(GameEntry::User->GetLevel(), c.stored);
        EXPECT_TRUE(HomeOpen());
        EXPECT_EQ(Warnings() - before, c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(CountLogs(std::string("warning: ") + c.warning), 1);
        }
        runtime.reset();
    }
}

// A level the content cannot load never leaves an empty screen: on a fresh start level 1 is played,
// after a won level the level just played goes again.
TEST_F(SavedProgress, ALevelWithoutItsRowsFallsBackToAPlayableLevel) {
    for (const std::string table : {"LevelConfig", "Scene"}) {
        SCOPED_TRACE(table);
        const std::string warning = "warning: Level 3 has no row in the " +
                                    std::string(table == "Scene" ? "scene" : "level configuration") +
                                    " table: ";
        fs::path content = ContentWithoutLevel3In(table);
        auto boot = [&] { Boot([&](Options& o) { o.content = content.string(); }); };

        SaveUser(3, 5);
        boot();
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
        EXPECT_EQ(game()->CurLevelNumber, 1);
        // The text names the table and the replacement level, so the count stays at one although
        // the capture also holds the logs of the other runs.
        EXPECT_EQ(CountLogs(warning + "level 1 is played instead."), 1);
        runtime.reset();

        // Winning level 2 moves the saved level on to 3, whose row is gone, so this time the
        // fallback is met in the middle of a run.
        SaveUser(2, 5);
        boot();
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
        ASSERT_EQ(game()->CurLevelNumber, 2);
        game()->StartGame();
        game()->SuccessGame(std::make_shared<GameResultArgs>(true));
        game()->CurrentGame->Complete(std::make_shared<GameResultArgs>(true));
        EXPECT_EQ(GameEntry::User->GetLevel(), 3);
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
        EXPECT_EQ(game()->CurLevelNumber, 2);
        // The win raises the UI level from 5 to 6 even though level 2 is played again.
        EXPECT_EQ(game()->m_CurLevelUI, 6);
        EXPECT_TRUE(HomeOpen());
        EXPECT_EQ(CountLogs(warning + "level 2 is played instead."), 1);
        EXPECT_EQ(CountLogs("error: "), 0) << logs->All();
        runtime.reset();
    }
}

}  // namespace
}  // namespace app
