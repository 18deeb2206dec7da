/*
 * Snaps dropped boxes to the grid and turns what lies there into firing numbers. A drop first
 * frees the box's old cells and recomputes, then tests bounds, row order and overlap, and on
 * success takes the new cells and recomputes again. A box refused by those tests therefore stays
 * off the grid with the totals already matching. A recomputation ends in onSpeedChanged, so a
 * listener also sees the state with the box lifted.
 */
#include "game/weapons/weapon_desk.h"

#include <cmath>

#include "engine/core/transform.h"
#include "game/weapons/box_drag_entity.h"

namespace ZorSpace {

namespace {
int Round(float v) {
    return engine::math::RoundToInt(v);
}
}  // namespace

void WeaponDesk::InitGrids() {
    for (auto& row : GridSize)
        row.fill(nullptr);
}

bool WeaponDesk::CheckMagneticAttraction(BoxDragEntity& box, engine::Vec3& pos) {
    BulletSpeed.clear();
    for (const auto& cell : box.CachedIndex)
        GridSize[cell[0]][cell[1]] = nullptr;
    box.CachedIndex.clear();
    if (!Grids)
        return false;
    const engine::Vec3 origin = Grids->position();
    const engine::Vec3 at = box.transform().position();
    const float fx = (at.x - origin.x) / ConstSize;
    const float fz = (at.z - origin.z) / ConstSize;
    const int g = Round(fx);
    const int h = Round(fz);
    CaculateGridSpeed();
    // A box of an unknown kind covers no cells: it is not put on the grid at all.
    if (box.GridSize[0] <= 0 || box.GridSize[1] <= 0)
        return false;
    // Cell (0, 0) lies at the origin and the grid runs towards negative x and z, so valid steps
    // are -4 to 0 for rows and -6 to 0 for lanes.
    if (g > 0 || h > 0 || g < 1 - kRows || h < 1 - kLanes)
        return false;
    // The far corner must fit too: a box three lanes wide dropped at lane step -5 reaches -7 and
    // is refused.
    const int farRow = Round(fx - static_cast<float>(box.GridSize[0] - 1));
    const int farLane = Round(fz - static_cast<float>(box.GridSize[1] - 1));
    if (farRow > 0 || farLane > 0 || farRow < 1 - kRows || farLane < 1 - kLanes)
        return false;
    // Rows behind the first open up only once another box lies in row 0; the box being moved has
    // been lifted and does not count.
    if (g != 0) {
        bool rowZeroEmpty = true;
        for (BoxDragEntity* b : GridSize[0])
            rowZeroEmpty = rowZeroEmpty && b == nullptr;
        if (rowZeroEmpty)
            return false;
    }
    const int row = std::abs(g);
    const int lane = std::abs(h);
    std::vector<BoxDragEntity::Cell> cells;
    for (int c = lane; c < lane + box.GridSize[1]; ++c)
        cells.push_back({row, c});
    for (const auto& cell : cells) {
        if (GridSize[cell[0]][cell[1]])
            return false;
    }
    for (const auto& cell : cells)
        GridSize[cell[0]][cell[1]] = &box;
    box.CachedIndex = cells;
    pos = origin +
          engine::Vec3(-static_cast<float>(row) * ConstSize, 0.0f, -static_cast<float>(lane) * ConstSize);
    CaculateGridSpeed();
    return true;
}

void WeaponDesk::CaculateGridSpeed() {
    BulletSpeed.assign(kLanes, {0, 0});
    BulletTimer.assign(kLanes, 0.0f);
    GunSpeed = _DatableCount;
    int total = 0;
    for (int c = 0; c < kLanes; ++c) {
        int value = 0;
        int sum = 0;
        for (int r = 0; r < kRows; ++r) {
            BoxDragEntity* box = GridSize[r][c];
            // An empty cell adds nothing but keeps `value`. With a base count of 2, a Ride box of
            // count 3 followed by an Add box gives 6 + 6 = 12 for the lane.
            if (!box)
                continue;
            // An Add box repeats the value of the nearest box in front of it in its lane.
            if (box->Caculatetype == CaculateType::Ride)
                value = _DatableCount * box->CaculateCount;
            else if (box->Caculatetype == CaculateType::None)
                value = 0;
            sum += value;
        }
        BulletSpeed[c] = {c, sum};
        total += sum;
    }
    GunSpeed = _DatableCount + total;
    AddFireCount = total;
    RadeArr.clear();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kLanes; ++c) {
            BoxDragEntity* box = GridSize[r][c];
            if (!box)
                continue;
            // A box spanning several lanes fills neighbouring cells of one row and is listed once,
            // at its first.
            BoxDragEntity* before = c > 0 ? GridSize[r][c - 1] : nullptr;
            if (c == 0 || !before || before->Index() != box->Index())
                RadeArr.push_back(box->EntityID);
        }
    }
    AllPlaced = RadeArr.size() == m_CacheBox.size();
    if (onSpeedChanged)
        onSpeedChanged();
}

}  // namespace ZorSpace
