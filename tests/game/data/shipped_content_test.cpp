// The content the game ships: the ten data tables load through the framework and agree with each
// other, the configuration has the values the game reads, the dictionaries have the keys the forms
// use and the survivor-position file reads without a fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/content_root.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"
#include "framework/localization.h"
#include "game/data/dr_entity.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_level_config.h"
#include "game/data/dr_level_rade.h"
#include "game/data/dr_monster.h"
#include "game/data/dr_music.h"
#include "game/data/dr_scene.h"
#include "game/data/dr_sound.h"
#include "game/data/dr_ui_form.h"
#include "game/data/dr_ui_sound.h"
#include "game/data/game_ai_utility.h"
#include "test_support.h"

namespace ZorSpace {
namespace {

using testing_data::LogCapture;

// A search that may only start at index 0 either matches there and returns 0 or returns npos, so
// the rest of the string is not scanned. An empty prefix matches any string.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}
// The length test must come first: without it the unsigned subtraction would wrap for a string
// shorter than the suffix. For "a.json" and ".json" the comparison starts at index 6 - 5 = 1.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Loads the shipped tables and configuration anew for each test. The member order matters: content
// is declared before tables and config because both are built from it, and members are initialised
// in the order they are declared.
class ShippedContent : public ::testing::Test {
protected:
    ShippedContent() : content(std::string(RW_SOURCE_DIR) + "/content"), tables(content), config(content) {}

    // A fatal failure in here makes gtest skip the test body, so the tests can use the tables
    // without checking again that they loaded.
    void SetUp() override {
        // The start-up order of the preload procedure.
        ASSERT_TRUE(tables.LoadDataTable<DREntity>("Entity"));
        ASSERT_TRUE(tables.LoadDataTable<DRGun>("Gun"));
        ASSERT_TRUE(tables.LoadDataTable<DRLevelConfig>("LevelConfig"));
        ASSERT_TRUE(tables.LoadDataTable<DRLevelRade>("LevelRade"));
        ASSERT_TRUE(tables.LoadDataTable<DRMonster>("Monster"));
        ASSERT_TRUE(tables.LoadDataTable<DRMusic>("Music"));
        ASSERT_TRUE(tables.LoadDataTable<DRScene>("Scene"));
        ASSERT_TRUE(tables.LoadDataTable<DRSound>("Sound"));
        ASSERT_TRUE(tables.LoadDataTable<DRUIForm>("UIForm"));
        ASSERT_TRUE(tables.LoadDataTable<DRUISound>("UISound"));
        ASSERT_TRUE(config.LoadConfig("DefaultConfig"));
        // A load can succeed and still log something, so silence is checked as well. It also means
        // that a line found in the log later came from the test body.
        ASSERT_TRUE(log.lines.empty()) << log.All();
    }

    template <typename T>
    const framework::DataTable<T>& Table() const {
        // Dereferences without a null check, which holds because SetUp asserted the load. T must
        // therefore be one of the row types loaded there.
        return *tables.GetDataTable<T>();
    }
    bool HasEntity(int id) const { return Table<DREntity>().HasDataRow(id); }

    LogCapture log;
    engine::ContentRoot content;
    framework::DataTableManager tables;
    framework::ConfigManager config;
};

TEST_F(ShippedContent, ConfigurationHoldsTheValuesTheGameReads) {
    EXPECT_GE(config.GetInt("MaxLevelCount"), 3);
    EXPECT_EQ(config.GetInt("Game.GunnerID"), 40002);
    EXPECT_GT(config.GetInt("Game.NPCStart"), 0);
    EXPECT_FALSE(config.GetBool("Game.ShowBullet"));
    EXPECT_EQ(config.GetInt("Gun.SpeedFirePoint"), 5);
}

TEST_F(ShippedContent, EveryLevelHasItsRowsAndTheirIdsPointAtRowsThatExist) {
    const int levels = config.GetInt("MaxLevelCount");
    // The exact count together with the lookup of each id in the loop leaves no room for gaps or
    // extra rows: with 3 levels the ids must be 1, 2 and 3.
    EXPECT_EQ(Table<DRLevelConfig>().Count(), levels);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const DRLevelConfig* row = Table<DRLevelConfig>().GetDataRow(level);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->BuildHP1(), 1);
        EXPECT_LT(row->BuildHP1(), row->BuildHP2());
        EXPECT_GT(row->MoveSpeed(), 0.0f);
        for (int i = 0; i < row->MonsterIDCount(); ++i) {
            // Follows two links: the level row names a monster row, and that row's EntityUID names
            // an entity row. The null check is an ASSERT because the next lines dereference the
            // monster; it ends the whole test, so later levels are then not looked at.
            const DRMonster* monster = Table<DRMonster>().GetDataRow(row->GetMonsterIDAt(i));
            // The index counts from 0 but the message counts from 1, so a fault at index 0 is
            // reported as MonsterID1.
            ASSERT_NE(monster, nullptr) << "MonsterID" << i + 1;
            EXPECT_TRUE(HasEntity(monster->EntityUID())) << "monster " << monster->Id();
            EXPECT_GT(monster->Hp(), 0);
        }
        const DRLevelRade* rade = Table<DRLevelRade>().GetDataRow(level);
        ASSERT_NE(rade, nullptr);
        for (int i = 0; i < rade->RadeIdCount(); ++i) {
            const int box = rade->GetRadeIdAt(i);
            // Zero is accepted as a slot without a box. Another value must lie in 71001 to 71003
            // and also have an entity row, so extending the range here needs rows to match.
            EXPECT_TRUE(box == 0 || (box >= 71001 && box <= 71003 && HasEntity(box)))
                << "RadeId" << i + 1 << " " << box;
        }
        const DRScene* scene = Table<DRScene>().GetDataRow(level);
        ASSERT_NE(scene, nullptr);
        // Scene rows share their id with the level, so level 3 must name a path ending in
        // Level3.json.
        EXPECT_EQ(scene->AssetName(), "Assets/GameMain/Scenes/Level" + std::to_string(level) + ".json");
    }
}

TEST_F(ShippedContent, TheIdsTheCodeNamesAreRows) {
    for (int id :
         {20000, 30000, 30001, 30002, 40001, 40002, 50001, 60001, 70001, 70002, 70003, 71001, 71002,
          71003, 80002, 80003, 80005, 80006, 80007, 80008, 80012, 80013, 80014, 80015, 80016, 80017}) {
        // EXPECT rather than ASSERT, so one run lists each missing id instead of stopping at the
        // first.
        EXPECT_TRUE(HasEntity(id)) << id;
    }
    // Read from the configuration rather than written out, so the gun row is still checked if the
    // configured id moves away from 40001 and 40002.
    const int gunner = config.GetInt("Game.GunnerID");
    for (int id : {40001, 40002, gunner})
        EXPECT_NE(Table<DRGun>().GetDataRow(id), nullptr) << id;
    for (int id : {100, 101, 102, 103})
        EXPECT_TRUE(Table<DRUIForm>().HasDataRow(id)) << id;
    for (int id : {1001, 1002})
        EXPECT_TRUE(Table<DRSound>().HasDataRow(id)) << id;
    EXPECT_TRUE(Table<DRMusic>().HasDataRow(1003));
}

TEST_F(ShippedContent, AssetNamesAreContentPathsInTheirKindsFolder) {
    // Only the text of the path is checked here: its folder and its extension. Nothing opens the
    // asset.
    for (const DREntity* r : Table<DREntity>().GetAllDataRows()) {
        EXPECT_TRUE(StartsWith(r->AssetName(), "Assets/GameMain/Prefabs/") &&
                    EndsWith(r->AssetName(), ".json"))
            << r->Id() << " " << r->AssetName();
    }
    for (const DRUIForm* r : Table<DRUIForm>().GetAllDataRows()) {
        EXPECT_TRUE(StartsWith(r->AssetName(), "Assets/GameMain/UI/") && EndsWith(r->AssetName(), ".json"))
            << r->Id();
        EXPECT_FALSE(r->UIGroupName().empty()) << r->Id();
    }
    // Sounds, like the music below, are held to their folder alone; the file extension is left
    // open.
    for (const DRSound* r : Table<DRSound>().GetAllDataRows()) {
        EXPECT_TRUE(StartsWith(r->AssetName(), "Assets/GameMain/Sounds/")) << r->Id();
    }
    for (const DRMusic* r : Table<DRMusic>().GetAllDataRows()) {
        EXPECT_TRUE(StartsWith(r->AssetName(), "Assets/GameMain/Music/")) << r->Id();
    }
}

TEST_F(ShippedContent, DictionariesHaveTheFormsKeysInEachLanguage) {
    struct Case {
        const char* language;
        const char* level;
        const char* speed;
    };
    for (const Case& c :
         {Case{"English", "Level 7", "Speed 65"}, Case{"ChineseSimplified", "第7关", "射速 65"}}) {
        SCOPED_TRACE(c.language);
        // A new object for each language keeps entries of the first dictionary from answering for
        // the second. The language is set before loading because both cases load the same name,
        // "Default".
        framework::Localization localization(content);
        localization.SetLanguage(c.language);
        ASSERT_TRUE(localization.LoadDictionary("Default"));
        // The expected text proves both that the key exists and that the number is put into it.
        EXPECT_EQ(localization.GetString("Home.Level", 7), c.level);
        EXPECT_EQ(localization.GetString("Home.GunSpeed", 65), c.speed);
    }
}

TEST_F(ShippedContent, SurvivorPositionsReadWithoutAFault) {
    const std::string path = "Assets/GameMain/Configs/Npcs.json";
    const auto positions =
        GameAiUtility::ReadNpcPositions(nlohmann::json::parse(content.ReadText(path)), path);
    // The cast avoids comparing signed with unsigned. A negative setting would become a huge
    // number and fail the check rather than pass it.
    EXPECT_GE(positions.size(), static_cast<std::size_t>(config.GetInt("Game.NPCStart")));
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

}  // namespace
}  // namespace ZorSpace
