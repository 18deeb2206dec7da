#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_pool.h"
#include "framework/form_manager.h"
#include "framework/framework.h"
#include "framework/game_speed.h"
#include "game/data/user_component.h"
#include "game/flow/game_events.h"
#include "game/flow/game_result_args.h"
#include "game/flow/game_state.h"
#include "game/flow/normal_game.h"
#include "game/game_entry.h"
#include "game/weapons/gun_entity.h"
#include "runtime_fixture.h"

namespace app {
namespace {

using ZorSpace::GameEntry;
using ZorSpace::GameResultArgs;
using ZorSpace::GameState;
using json = nlohmann::json;

class GameFlow : public testing_support::RuntimeTest {
protected:
    std::vector<json> AnalyticsLines() const {
        std::vector<json> out;
        std::ifstream in(save / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line))
            out.push_back(json::parse(line));
        return out;
    }
    ZorSpace::NormalGame& mode() { return static_cast<ZorSpace::NormalGame&>(*game()->CurrentGame); }
    bool FormOpen(const std::string& asset) { return runtime->framework().forms().HasUIForm(asset); }
    void Finish(bool success) {
        if (success)
            game()->SuccessGame(std::make_shared<GameResultArgs>(true));
        else
            game()->FailGame(std::make_shared<GameResultArgs>(false));
    }
};

TEST_F(GameFlow, StartIsRefusedUntilLoadedAndAcceptedOnce) {
    Boot();
    ASSERT_TRUE(RunUntil([this] { return game() && game()->CurrentGame != nullptr; }));
    game()->StartGame();  // the level is still loading
    EXPECT_EQ(CountLogs("warning: NOT Ready"), 1);
    EXPECT_FALSE(game()->GameStart);

    ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
    EXPECT_TRUE(FormOpen("Assets/GameMain/UI/HomeForm.json"));
    game()->StartGame();
    EXPECT_EQ(CountLogs("info: StartGame"), 1);
    EXPECT_EQ(game()->CurrentGame->State(), GameState::Running);
    // A second press finds the mode running already: refused, and no second opening sequence.
    game()->StartGame();
    EXPECT_EQ(CountLogs("warning: NOT Ready"), 2);
    EXPECT_EQ(CountLogs("info: StartGame"), 1);
    Frames(3);
    EXPECT_FALSE(FormOpen("Assets/GameMain/UI/HomeForm.json"));
    EXPECT_TRUE(FormOpen("Assets/GameMain/UI/GameForm.json"));
    auto starts = AnalyticsLines();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["names"], json::array({"Level1"}));
}

// The started flag is checked after the mode's state: with a level ready but already started (the
// flag set while the mode is still Loaded), the driver refuses the second start.
TEST_F(GameFlow, StartWithTheLevelAlreadyStartedIsRefusedAsTwice) {
    BootToLoaded();
    game()->GameStart = true;
    game()->StartGame();
    EXPECT_EQ(CountLogs("warning: StartGame Twice!!!!"), 1);
    EXPECT_EQ(game()->CurrentGame->State(), GameState::Loaded);
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(GameFlow, OnlyTheFirstResultOfALevelCounts) {
    BootToLoaded();
    Finish(true);  // before start: ignored, no analytics
    EXPECT_FALSE(game()->CurrentGame->GameOver());
    game()->StartGame();
    Finish(true);
    Finish(false);
    Frames(3);
    EXPECT_TRUE(FormOpen("Assets/GameMain/UI/SuccessForm.json"));
    EXPECT_FALSE(FormOpen("Assets/GameMain/UI/FailForm.json"));
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);  // one start, one finish
    EXPECT_NE(lines[0]["status"], lines[1]["status"]);
    auto results = Lines("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_EQ(results[0]["level"], 1);
}

TEST_F(GameFlow, AResultInTheFramesOfTheStartClosesTheInGameFormStillLoading) {
    BootToLoaded();
    game()->StartGame();  // the in-game form is requested and still loading
    Finish(true);
    Frames(5);
    EXPECT_TRUE(FormOpen("Assets/GameMain/UI/SuccessForm.json"));
    EXPECT_FALSE(FormOpen("Assets/GameMain/UI/GameForm.json"));
    EXPECT_FALSE(FormOpen("Assets/GameMain/UI/HomeForm.json"));
}

// The opening sequence: one physics step plus 5.5 s from start to the gun and the hand hint.
int g_handTips = 0;
void CountHandTips(framework::EventSender, const framework::GameEventArgs&) {
    ++g_handTips;
}

TEST_F(GameFlow, OpeningSequenceShowsTheGunAfterFiveAndAHalfSeconds) {
    BootToLoaded();
    g_handTips = 0;
    GameEntry::Event->Subscribe(ZorSpace::GameHandTipsEvent::EventId(), &CountHandTips);
    game()->StartGame();
    Seconds(5.45);
    EXPECT_EQ(g_handTips, 0);
    EXPECT_FALSE(game()->GunEntity);
    Seconds(0.25);
    EXPECT_EQ(g_handTips, 1);
    EXPECT_NE(IndexOf([](const json& j) {
                  return j["kind"] == "entity" && j["logic"] == "MyPlayerEntity" && j["op"] == "shown";
              }),
              -1);
    EXPECT_TRUE(game()->GunEntity);
    std::vector<std::string> views;
    for (const json& j : Lines("viewport"))
        views.push_back(j["name"]);
    // The survivor group takes the first view port when the level loads; the opening sequence the rest.
    EXPECT_EQ(views, (std::vector<std::string>{"StartNpcView1", "StartNpcView2", "StartNpcView3",
                                               "StartBossView1", "StartBossView2", "GameView"}));
}

TEST_F(GameFlow, ShutdownStopsAnOpeningSequenceStillRunning) {
    BootToLoaded();
    g_handTips = 0;
    GameEntry::Event->Subscribe(ZorSpace::GameHandTipsEvent::EventId(), &CountHandTips);
    game()->StartGame();
    Seconds(1.0);
    Finish(true);  // winning during the sequence leaves it running...
    Seconds(0.1);
    mode().Complete(std::make_shared<GameResultArgs>(true));  // ...until the level is shut down
    Seconds(6.0);
    EXPECT_EQ(g_handTips, 0);
    EXPECT_FALSE(game()->GunEntity);
}

// Replaying a level unloads its scene and loads it again; a new level loads before the old one goes.
TEST_F(GameFlow, SceneChangesForReplayAndForTheNextLevel) {
    BootToLoaded();
    game()->StartGame();
    Finish(false);
    mode().Complete(std::make_shared<GameResultArgs>(false));
    ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
    EXPECT_EQ(game()->CurLevelNumber, 1);
    std::vector<std::string> ops;
    for (const json& j : Lines("scene")) {
        if (j["op"] != "progress")
            ops.push_back(j["op"].get<std::string>() + " " + j["asset"].get<std::string>());
    }
    const std::string l1 = "Assets/GameMain/Scenes/Level1.json", l2 = "Assets/GameMain/Scenes/Level2.json";
    EXPECT_EQ(ops, (std::vector<std::string>{"load " + l1, "loaded " + l1, "unload " + l1, "unloaded " + l1,
                                             "load " + l1, "loaded " + l1}));

    game()->StartGame();
    Finish(true);
    mode().Complete(std::make_shared<GameResultArgs>(true));
    EXPECT_EQ(GameEntry::User->GetLevel(), 2);
    ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
    EXPECT_EQ(game()->CurLevelNumber, 2);
    ops.clear();
    for (const json& j : Lines("scene")) {
        if (j["op"] != "progress")
            ops.push_back(j["op"].get<std::string>() + " " + j["asset"].get<std::string>());
    }
    std::vector<std::string> tail(ops.end() - 4, ops.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"load " + l2, "loaded " + l2, "unload " + l1, "unloaded " + l1}));
    // The level's content is shown only after the old scene is gone.
    auto lines = Lines();
    int lastUnload = -1, lastMonsterShow = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["kind"] == "scene" && lines[i]["op"] == "unloaded")
            lastUnload = static_cast<int>(i);
        if (lines[i]["kind"] == "entity" && lines[i]["logic"] == "MonsterRootEntity" &&
            lines[i]["op"] == "show") {
            lastMonsterShow = static_cast<int>(i);
        }
    }
    EXPECT_LT(lastUnload, lastMonsterShow);
}

TEST_F(GameFlow, DebugLevelPlaysThatLevelWhileTheShownNumberStaysTheUsers) {
    Boot();
    ASSERT_TRUE(RunUntil([this] { return game() != nullptr; }));
    game()->DebugLevel = 3;
    ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
    EXPECT_EQ(game()->CurLevelNumber, 3);
    EXPECT_EQ(game()->m_CurLevelUI, 1);
    EXPECT_NE(IndexOf([](const json& j) {
                  return j["kind"] == "scene" && j["op"] == "loaded" &&
                         j["asset"] == "Assets/GameMain/Scenes/Level3.json";
              }),
              -1);
    game()->StartGame();
    EXPECT_EQ(AnalyticsLines().at(0)["names"], json::array({"Level1"}));
}

TEST_F(GameFlow, ALevelWithoutAConfigurationRowIsRefusedWithoutACrash) {
    Boot();
    ASSERT_TRUE(RunUntil([this] { return game() != nullptr; }));
    game()->DebugLevel = 42;
    Seconds(2.0);
    EXPECT_EQ(CountLogs("error: Level 42 has no row in the level configuration table"), 1);
    ASSERT_NE(game()->CurrentGame, nullptr);
    EXPECT_NE(game()->CurrentGame->State(), GameState::Loaded);
    game()->StartGame();
    EXPECT_EQ(CountLogs("warning: NOT Ready"), 1);
}

TEST_F(GameFlow, LoadingOverlayFollowsTheSceneChange) {
    Boot();
    engine::GameObject* overlay = nullptr;
    engine::Text* label = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        overlay = engine::World::Current()->FindWithTag("Splash");
        return overlay != nullptr;
    }));
    label = overlay->transform().FindDeep("LoadingText")->gameObject().GetComponent<engine::Text>();
    // Shown with 0.00% on the update after the mode starts its level.
    ASSERT_TRUE(RunUntil([&] { return label->text().rfind("load progress ", 0) == 0; }));
    EXPECT_EQ(label->text(), "load progress 0.00%");
    EXPECT_TRUE(overlay->activeSelf());
    // The last progress text stays; how many steps there are depends on the level's prefabs.
    std::string last;
    ASSERT_TRUE(RunUntil([&] {
        if (!overlay->activeSelf())
            return true;
        last = label->text();
        return false;
    }));
    EXPECT_EQ(label->text(), last);
    EXPECT_NE(last, "load progress 0.00%");
}

TEST_F(GameFlow, DebugKeysAndSpeedResetAtTheNextSceneChange) {
    BootToLoaded();
    game()->StartGame();
    // Keys pressed this frame, read by the driver's update as the main procedure calls it.
    engine::Input::Reset();
    engine::Input::SetKey(engine::Key::Num3, true);
    game()->UpdateGame(0.016f, 0.016f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 8.0f);
    engine::Input::Reset();
    engine::Input::SetKey(engine::Key::Num1, true);
    game()->UpdateGame(0.016f, 0.016f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
    engine::Input::Reset();
    Finish(false);
    mode().Complete(std::make_shared<GameResultArgs>(false));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(GameFlow, FadeFlashShowsTheBlackImageAndHidesItAgain) {
    BootToLoaded();
    engine::Image* image = game()->FadeImage.Get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    game()->FadeBlackAnim();
    EXPECT_TRUE(image->gameObject()->activeSelf());
    Seconds(0.25);  // faded in, holding
    EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);
    Seconds(0.6);  // fading out
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    Seconds(0.4);
    EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(image->gameObject()->activeSelf());
}

// The flash is a screen effect: in slow motion (the win by the last kill opens the success form at
// speed 0.3) it still lasts 1.2 s of real time, not 4.
TEST_F(GameFlow, FadeFlashFollowsRealTimeInSlowMotion) {
    BootToLoaded();
    engine::Image* image = game()->FadeImage.Get();
    ASSERT_NE(image, nullptr);
    ZorSpace::GameEntry::Base->SetSpeed(0.3f);
    game()->FadeBlackAnim();
    Seconds(0.25);
    EXPECT_NEAR(image->color.a, 1.0f, 1e-4f);
    Seconds(1.0);
    EXPECT_NEAR(image->color.a, 0.0f, 1e-4f);
    EXPECT_FALSE(image->gameObject()->activeSelf());
}

}  // namespace
}  // namespace app
