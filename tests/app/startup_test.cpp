#include <fstream>

#include "framework/framework.h"
#include "framework/localization.h"
#include "framework/settings_store.h"
#include "framework/sound_manager.h"
#include "game/game_entry.h"
#include "runtime_fixture.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ZorSpace::GameEntry;

class Startup : public testing_support::RuntimeTest {};

TEST_F(Startup, LaunchRestoresTheLanguageAndTheSoundSettings) {
    fs::create_directories(save);
    std::ofstream(save / "Settings.json") << R"({"Setting.Language": "ChineseSimplified",
        "Setting.SoundMuted": true, "Setting.MusicVolume": 0.25, "Setting.UISoundMuted": false})";
    BootToLoaded();
    EXPECT_EQ(GameEntry::Localization->Language(), "ChineseSimplified");
    EXPECT_EQ(GameEntry::Localization->GetString("Home.Start"), "开始");  // the dictionary of that language
    framework::SoundManager& sound = runtime->framework().sound();
    EXPECT_TRUE(sound.GetSoundGroup("Sound")->Mute());
    EXPECT_FALSE(sound.GetSoundGroup("UISound")->Mute());
    EXPECT_FLOAT_EQ(sound.GetSoundGroup("Music")->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.GetSoundGroup("Sound")->Volume(), 1.0f);
}

// A saved language this content has no dictionary for (or that is no folder name) falls back to the
// default language; the setting stays as it was saved.
TEST_F(Startup, ASavedLanguageWithoutADictionaryFallsBackToTheDefault) {
    for (const std::string language : {"Klingon", "../English", "English/"}) {
        SCOPED_TRACE(language);
        fs::create_directories(save);
        std::ofstream(save / "Settings.json") << nlohmann::json{{"Setting.Language", language}}.dump();
        BootToLoaded();
        EXPECT_EQ(GameEntry::Localization->Language(), framework::Localization::kDefaultLanguage);
        EXPECT_EQ(GameEntry::Localization->GetString("Home.Start"), "Start");
        EXPECT_EQ(CountLogs("warning: There is no dictionary 'Default' for the language '" + language + "'"),
                  1);
        EXPECT_EQ(GameEntry::Setting->GetString("Setting.Language", ""), language);
        runtime.reset();
    }
}

// A table the game needs that cannot be read stops the run in preload, with the file and line.
TEST_F(Startup, ABrokenTableStopsTheRunInPreload) {
    fs::path content = save / "content";
    fs::create_directories(save);
    fs::copy(fs::path(RW_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / "Assets/GameMain/DataTables/Gun.txt", std::ios::app)
        << "\t40001\tDuplicate\t1\t1\t1\n";
    Boot([&](Options& o) { o.content = content.string(); });
    ASSERT_TRUE(RunUntil([this] { return runtime->Finished(); }, 30));
    EXPECT_EQ(runtime->Failure(), "cannot load the data table 'Gun'");
    EXPECT_GE(CountLogs("Gun.txt line 6"), 1);
    EXPECT_EQ(game() ? game()->CurrentGame.get() : nullptr, nullptr);  // the main procedure never began
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A won level is saved: the next run starts from the next level.
TEST_F(Startup, ProgressSurvivesTheRun) {
    BootToLoaded();
    game()->StartGame();
    game()->SuccessGame(std::make_shared<ZorSpace::GameResultArgs>(true));
    game()->CurrentGame->Complete(std::make_shared<ZorSpace::GameResultArgs>(true));
    Frames(2);  // the settings file is written at the end of the frame
    runtime.reset();

    BootToLoaded();
    EXPECT_EQ(game()->CurLevelNumber, 2);
    EXPECT_EQ(game()->m_CurLevelUI, 2);
}

}  // namespace
}  // namespace app
