/*
 * Checks how the survivor positions are read from JSON and how they reach the static list in
 * GameAiUtility. The first two tests call the reader directly on parsed text and compare positions
 * and log lines. The fixture tests go through a ResourceManager on a temporary directory: a load
 * is requested, NextFrame lets it finish, and the list or the callback's result is checked
 * afterwards. That path relies on the statics GameEntry::Resource and NpcPosArrs, which the
 * fixture sets up and resets around each test.
 */
#include "game/data/game_ai_utility.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "framework/resource_manager.h"
#include "game/game_entry.h"
#include "test_support.h"

namespace ZorSpace {
namespace {

using testing_data::LogCapture;
using testing_data::TempDir;

// The path serves as the prefix of the reader's messages, which the tests match. Text that is not
// JSON throws in parse before the reader is reached.
std::vector<engine::Vec3> Read(const std::string& text) {
    return GameAiUtility::ReadNpcPositions(nlohmann::json::parse(text), "Assets/GameMain/Configs/Npcs.json");
}

TEST(GameAiUtility, PositionsReadThreeNumbersAndAFaultyPartAsZeroWithAWarningNamingTheElement) {
    LogCapture log;
    const auto positions = Read(R"([
        {"name": "A", "position": "1.5_0_-3"},
        {"name": "B", "position": "3_x_2"},
        {"name": "C", "position": "1.5_2"},
        {"position": "4"},
        {"name": "E", "position": "1_2_3_4"}
    ])");
    // Parts are split at underscores, and a fault costs that part alone: "3_x_2" keeps 3 and 2
    // around a zero. The fourth part of "1_2_3_4" is ignored.
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(positions[0], engine::Vec3(1.5f, 0.0f, -3.0f));
    EXPECT_EQ(positions[1], engine::Vec3(3.0f, 0.0f, 2.0f));
    EXPECT_EQ(positions[2], engine::Vec3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(positions[3], engine::Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(positions[4], engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(log.Contains(
        "warning: Assets/GameMain/Configs/Npcs.json: /1/position (\"B\") '3_x_2': part 1 'x' is not a "
        "number; it reads as 0."))
        << log.All();
    EXPECT_TRUE(log.Contains("/2/position (\"C\") '1.5_2' has 2 of 3 parts; the missing ones read as 0."))
        << log.All();
    EXPECT_TRUE(log.Contains("/3/position '4' has 1 of 3 parts")) << log.All();
    // B, C and the nameless element warn once each; the surplus part of E gives no warning.
    EXPECT_EQ(log.Count("warning:"), 3);
}

TEST(GameAiUtility, AFileThatIsNotAnArrayOfPositionObjectsGivesNoneWithAnError) {
    LogCapture log;
    EXPECT_TRUE(Read("[]").empty());
    // An empty array is a valid file with no survivors, so nothing is logged for it.
    EXPECT_TRUE(log.lines.empty());
    const std::pair<const char*, const char*> bad[] = {
        {R"({"Npcs": []})", "Npcs.json: the survivor positions must be a JSON array"},
        {R"([{"name": "A", "position": "1_2_3"}, 5])", "Npcs.json: /1: expected an object"},
        {R"([{"name": "A", "position": [1, 2, 3]}])", "Npcs.json: /0/position: expected a string"},
        {R"([{"name": "A"}])", "Npcs.json: /0/position: expected a string"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        // One bad element empties the whole result: in the second case the valid "A" is dropped
        // because of the 5 after it.
        EXPECT_TRUE(Read(text).empty());
        EXPECT_TRUE(log.Contains(message)) << log.All();
    }
}

class GameAiUtilityLoad : public ::testing::Test {
protected:
    GameAiUtilityLoad()
        : content(dir.path()),
          loader(content, engine::ComponentRegistry::Instance()),
          resources(content, loader) {
        GameEntry::Resource = &resources;
        // The list is static and outlives a test, so it is cleared here as well as in the
        // destructor.
        GameAiUtility::NpcPosArrs.clear();
    }
    ~GameAiUtilityLoad() override {
        // This body runs before the members are destroyed, so the global pointer is reset while
        // the manager still exists.
        GameEntry::Resource = nullptr;
        GameAiUtility::NpcPosArrs.clear();
    }
    void NextFrame() {
        ++engine::Time::frameCount;
        resources.Update();
    }

    // The order of these members matters, since they are constructed from top to bottom: content
    // takes the directory's path, the loader takes content, and the manager takes both.
    TempDir dir;
    LogCapture log;
    engine::ContentRoot content;
    engine::SceneLoader loader;
    framework::ResourceManager resources;
};

TEST_F(GameAiUtilityLoad, PreLoadFillsThePositionsWhenTheLoadCompletesAndAReloadStartsEmpty) {
    dir.Write("Assets/GameMain/Configs/Npcs.json",
              R"([{"name": "A", "position": "1_0_2"}, {"name": "B", "position": "-1_0_2"}])");
    GameAiUtility::PreLoadAssest();
    EXPECT_TRUE(GameAiUtility::GetNpcPoses().empty());
    NextFrame();
    ASSERT_EQ(GameAiUtility::GetNpcPoses().size(), 2u);
    EXPECT_EQ(GameAiUtility::GetNpcPoses()[1], engine::Vec3(-1.0f, 0.0f, 2.0f));

    // The list is emptied at once and filled anew a frame later; a size of 2 rather than 4 shows
    // that the old entries are gone.
    GameAiUtility::PauseNpcJson();
    EXPECT_TRUE(GameAiUtility::GetNpcPoses().empty());
    NextFrame();
    EXPECT_EQ(GameAiUtility::GetNpcPoses().size(), 2u);
}

TEST_F(GameAiUtilityLoad, AMissingFileOrNoResourceLoadingLeavesTheListEmpty) {
    GameAiUtility::PreLoadAssest();
    NextFrame();
    EXPECT_TRUE(GameAiUtility::GetNpcPoses().empty());
    EXPECT_TRUE(log.Contains("Can not load asset 'Assets/GameMain/Configs/Npcs.json'")) << log.All();

    // Without a manager the request must end in a log line instead of a null dereference.
    GameEntry::Resource = nullptr;
    GameAiUtility::PreLoadAssest();
    EXPECT_TRUE(log.Contains("no resource loading is set")) << log.All();
}

TEST_F(GameAiUtilityLoad, LoadAssetHandsTheLoadedAssetToItsCallback) {
    dir.Write("Assets/GameMain/Configs/Other.json", R"({"a": 1})");
    std::string name;
    int value = 0;
    // The callback may run as late as NextFrame and writes to these locals by reference, so they
    // have to live until then. The -1 marks an asset that arrived without a document.
    GameAiUtility::LoadAsset("Assets/GameMain/Configs/Other.json", [&](const framework::LoadedAsset& asset) {
        name = asset.name;
        value = asset.document ? (*asset.document)["a"].get<int>() : -1;
    });
    NextFrame();
    EXPECT_EQ(name, "Assets/GameMain/Configs/Other.json");
    EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace ZorSpace
