#pragma once
// The helicopter desk's weapon grid (5 rows × 7 lanes of cells): where dropped boxes snap, and what
// the boxes on it add up to: the lanes' fire counts, the gun's extra fire count and its rade modules.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace ZorSpace {

class BoxDragEntity;

class WeaponDesk {
public:
    static constexpr int kRows = 5;
    static constexpr int kLanes = 7;

    /// Empties every cell.
    void InitGrids();
    /// Lifts `box` off the grid and tries to put it down where it lies; on success `pos` is the world
    /// position it snaps to.
    bool CheckMagneticAttraction(BoxDragEntity& box, engine::Vec3& pos);
    /// Lane fire counts, gun speed and rade list from what lies on the grid; then onSpeedChanged.
    void CaculateGridSpeed();

    BoxDragEntity* At(int row, int lane) const { return GridSize[row][lane]; }

    float ConstSize = 0.1f;
    engine::Transform* Grids = nullptr;
    std::array<std::array<BoxDragEntity*, kLanes>, kRows> GridSize{};
    std::vector<BoxDragEntity*> m_CacheBox;
    int _DatableCount = 0;
    int GunSpeed = 2;
    /// Per lane: lane index and lane fire count; empty until first computed.
    std::vector<std::array<int, 2>> BulletSpeed;
    std::vector<float> BulletTimer;
    /// The extra fire count (GunSpeed - base) and the rade modules, from the last computation.
    int AddFireCount = 0;
    std::vector<int> RadeArr;
    /// True when every box of the level lies on the grid.
    bool AllPlaced = false;
    /// Called at the end of every computation.
    std::function<void()> onSpeedChanged;
};

}  // namespace ZorSpace
