/*
 * Drops boxes on the weapon desk's grid and checks which cells they take and what gun speed
 * results. Each drop places a box near a cell and asks the desk to snap it. The desk then updates
 * the box's cells, its own lane speeds and the list of placed kinds. Speed notifications are
 * recorded in order, so the tests also see how often the speed was computed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/weapons/box_drag_entity.h"
#include "game/weapons/weapon_desk.h"

namespace ZorSpace {
namespace {

using engine::Vec3;

class Desk : public ::testing::Test {
protected:
    void SetUp() override {
        grids = engine.world().CreateObject("Grids");
        grids->transform().SetPosition({1.0f, 2.0f, 3.0f});
        desk.Grids = &grids->transform();
        // The base speed: GunSpeed is 5 when no box adds to it.
        desk._DatableCount = 5;
        desk.onSpeedChanged = [this] { speeds.push_back(desk.GunSpeed); };
        desk.InitGrids();
    }
    BoxDragEntity* Box(int typeId) {
        auto* box = engine.world().CreateObject("Box")->AddComponent<BoxDragEntity>();
        box->InitGridSize(typeId);
        // The index is the box's place in m_CacheBox, so it is taken before the box is appended.
        box->m_Index = static_cast<int>(desk.m_CacheBox.size());
        desk.m_CacheBox.push_back(box);
        return box;
    }
    /// Drops `box` at row and lane offsets (in cells, may be fractional) from the grid origin.
    bool Drop(BoxDragEntity* box, float rows, float lanes) {
        // Cells are 0.1 apart; rows run towards -x and lanes towards -z. The box is let go 0.5
        // above the grid.
        box->transform().SetPosition(grids->transform().position() + Vec3(-rows * 0.1f, 0.5f, -lanes * 0.1f));
        Vec3 pos(0.0f);
        const bool ok = desk.CheckMagneticAttraction(*box, pos);
        // Only an accepted drop moves the box to the snapped position.
        if (ok)
            box->transform().SetPosition(pos);
        return ok;
    }

    engine::Engine engine;
    engine::GameObject* grids = nullptr;
    WeaponDesk desk;
    std::vector<int> speeds;
};

TEST_F(Desk, ALongBoxMustFitWithAllItsLanes) {
    BoxDragEntity* box = Box(71003);
    // The box is three lanes wide and the grid has lanes 0 to 6, so starting at 5 it would need
    // lane 7. From 4 it just fits.
    EXPECT_FALSE(Drop(box, 0, 5));
    EXPECT_TRUE(box->CachedIndex.empty());
    EXPECT_TRUE(Drop(box, 0, 4));
    EXPECT_EQ(box->CachedIndex, (std::vector<BoxDragEntity::Cell>{{0, 4}, {0, 5}, {0, 6}}));
    EXPECT_LT(glm::distance(box->transform().position(), Vec3(1.0f, 2.0f, 2.6f)), 1e-5f);
}

TEST_F(Desk, BackRowsOpenOnlyOnceRowZeroHoldsABox) {
    BoxDragEntity* first = Box(71001);
    BoxDragEntity* second = Box(71002);
    EXPECT_FALSE(Drop(first, 2, 0));
    EXPECT_TRUE(Drop(first, 0, 3));
    EXPECT_TRUE(Drop(second, 2, 0));
    // Moving the only row-0 box elsewhere in row 0 frees its own cell first; to row 1 it is refused.
    BoxDragEntity* only = first;
    EXPECT_TRUE(Drop(only, 0, 4));
    EXPECT_FALSE(Drop(only, 1, 4));
    // The refused move has already lifted the box, so its old cell stays empty.
    EXPECT_EQ(desk.At(0, 4), nullptr);
}

TEST_F(Desk, RowsRoundToTheNearestCell) {
    BoxDragEntity* front = Box(71001);
    BoxDragEntity* back = Box(71001);
    ASSERT_TRUE(Drop(front, 0, 0));
    // Row 4 is the last: 4.49 rounds to it, while 4.51 rounds to 5 and is off the grid.
    EXPECT_TRUE(Drop(back, 4.49f, 2));
    EXPECT_EQ(back->CachedIndex, (std::vector<BoxDragEntity::Cell>{{4, 2}}));
    EXPECT_FALSE(Drop(back, 4.51f, 2));
    EXPECT_FALSE(Drop(back, -1.0f, 2));
}

TEST_F(Desk, TheWorkedExample) {
    BoxDragEntity* triple = Box(71003);
    BoxDragEntity* single = Box(71001);
    ASSERT_TRUE(Drop(triple, 0, 0));
    ASSERT_TRUE(Drop(single, 1, 1));
    std::vector<int> lanes;
    for (const auto& lane : desk.BulletSpeed)
        lanes.push_back(lane[1]);
    // The triple gives lanes 0 to 2 a speed of 15 each, and the single behind it raises lane 1 to
    // 30. The sum of 60 plus the base of 5 makes 65.
    EXPECT_EQ(lanes, (std::vector<int>{15, 30, 15, 0, 0, 0, 0}));
    EXPECT_EQ(desk.GunSpeed, 65);
    EXPECT_EQ(desk.AddFireCount, 60);
    EXPECT_EQ(desk.RadeArr, (std::vector<int>{70003, 70001}));
    EXPECT_TRUE(desk.AllPlaced);
}

TEST_F(Desk, AnAddBoxAloneInItsLaneAddsNothing) {
    BoxDragEntity* single = Box(71001);
    ASSERT_TRUE(Drop(single, 0, 2));
    EXPECT_EQ(desk.GunSpeed, 5);
    // The box adds no speed but still counts as placed.
    EXPECT_EQ(desk.RadeArr, (std::vector<int>{70001}));
}

TEST_F(Desk, ADropComputesTheSpeedTwiceAndARefusalOnce) {
    BoxDragEntity* pair = Box(71002);
    Box(71001);  // a second box that stays in its slot
    ASSERT_TRUE(Drop(pair, 0, 0));
    // First the speed without the lifted box, 5, then with it in place, 25.
    EXPECT_EQ(speeds, (std::vector<int>{5, 25}));
    EXPECT_FALSE(desk.AllPlaced);
    // Dropped off the grid: lifted, recomputed without it, and back to the slot.
    speeds.clear();
    EXPECT_FALSE(Drop(pair, 0, -3));
    EXPECT_EQ(speeds, (std::vector<int>{5}));
    EXPECT_TRUE(desk.RadeArr.empty());
}

TEST_F(Desk, ABoxOfAnUnknownKindStaysOffTheGrid) {
    BoxDragEntity* odd = Box(71009);
    // The entity id is the type id less 1000, also for a kind the desk refuses.
    EXPECT_EQ(odd->EntityID, 70009);
    EXPECT_FALSE(Drop(odd, 0, 0));
    EXPECT_TRUE(desk.RadeArr.empty());
}

}  // namespace
}  // namespace ZorSpace
