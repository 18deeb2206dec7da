/*
 * Checks the records that describe entities before they are spawned, using one gun row and one
 * monster row parsed from text instead of the shipped tables. SetUp publishes the tables through
 * the global GameEntry, which is where the factory calls find their rows, as they receive only an
 * id. Ids come from a counter that the entity data types share, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/content_root.h"
#include "framework/data_table_manager.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_monster.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/gun_entity_data.h"
#include "game/entity/monster_entity_data.h"
#include "game/entity/npc_entity_data.h"
#include "game/entity/plane_entity_data.h"
#include "game/game_entry.h"

namespace ZorSpace {
namespace {

class EntityRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter outlives a test; without the reset the expected -1, -2 and -3 would depend
        // on which tests ran earlier.
        EntityExtension::ResetSerialId();
        // Columns are separated by tabs and the first is empty. After the id and name come the
        // bullet speed 40, the fire count 10 and the damage 8 that the gun test expects.
        ASSERT_TRUE(tables.ParseDataTable<DRGun>("Gun", "\t40001\tGun\t40\t10\t8\n", "Gun.txt"));
        ASSERT_TRUE(tables.ParseDataTable<DRMonster>(
            "Monster", "\t7\tBoss\t10001\t5\t10\t800\t2\t4\t1\t0.5\t3\t1.5\t0.8\t2\n", "Monster.txt"));
        GameEntry::DataTable = &tables;
    }
    // Runs before the fixture's members are destroyed, so the global does not keep a pointer to
    // tables that are gone.
    void TearDown() override { GameEntry::Clear(); }

    engine::ContentRoot root{"."};
    framework::DataTableManager tables{root};
};

TEST_F(EntityRecords, SerialIdsCountDownFromMinusOne) {
    PlaneEntityData a(60001);
    NpcEntityData b(30001);
    EffectData c(80002);
    EXPECT_EQ(a.Id(), -1);
    EXPECT_EQ(b.Id(), -2);
    EXPECT_EQ(c.Id(), -3);
    EXPECT_EQ(c.TypeId(), 80002);
    EXPECT_FLOAT_EQ(c.KeepTime(), 3.0f);
    EXPECT_EQ(a.Position(), engine::Vec3(0.0f));
}

TEST_F(EntityRecords, GunRecordAddsTheGridsFireCount) {
    auto plain = EntityDataFactory::GunEntityData(40001);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->TypeId(), 40001);
    EXPECT_FLOAT_EQ(plain->bulletMoveSpeed, 40.0f);
    EXPECT_EQ(plain->FireCount, 10);
    EXPECT_EQ(plain->Damage, 8);

    auto placed = EntityDataFactory::GunEntityData(40001, 3, {70001, 70002}, engine::Vec3(1, 2, 3));
    ASSERT_TRUE(placed);
    // The row's 10 plus the 3 passed in.
    EXPECT_EQ(placed->FireCount, 13);
    EXPECT_EQ(placed->RadeArr, (std::vector<int>{70001, 70002}));
    EXPECT_EQ(placed->Position(), engine::Vec3(1, 2, 3));

    // An id without a row gives an empty result in both forms of the call, so callers have to test
    // it before use.
    EXPECT_FALSE(EntityDataFactory::GunEntityData(49999));
    EXPECT_FALSE(EntityDataFactory::GunEntityData(49999, 1, {}, engine::Vec3(0.0f)));
}

TEST_F(EntityRecords, MonsterRecordCopiesItsRow) {
    auto m = EntityDataFactory::MonsterEntityData(7, nullptr, nullptr, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TypeId(), 10001);  // the model's entity row, not the monster row
    EXPECT_EQ(m->BallEntityID, 5);
    EXPECT_EQ(m->Damage, 10);
    EXPECT_EQ(m->Hp, 800);
    EXPECT_EQ(m->Armor1, 2);
    EXPECT_EQ(m->Armor2, 4);
    EXPECT_EQ(m->Armor3, 1);
    EXPECT_FLOAT_EQ(m->DelayZ, 0.5f);
    EXPECT_FLOAT_EQ(m->PursuitTime2, 1.5f);
    EXPECT_FLOAT_EQ(m->AttrackCoolTime, 2.0f);
    EXPECT_TRUE(m->FirstMonster);
    EXPECT_FALSE(EntityDataFactory::MonsterEntityData(8));  // no row: nothing, logged
}

}  // namespace
}  // namespace ZorSpace
