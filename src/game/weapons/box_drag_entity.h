#pragma once
// A weapon box on the helicopter's desk: the player drags it from its slot onto the desk grid, where
// it snaps to the cells under it, or it springs back to its slot.

#include <array>
#include <memory>
#include <vector>

#include "game/entity/entity.h"
#include "game/weapons/caculate_type.h"

namespace touch {
struct Finger;
}

namespace ZorSpace {

class BoxDragEntityData;

class BoxDragEntity : public Entity {
public:
    using Cell = std::array<int, 2>;  // row, lane

    /// Size, strength, kind and module from the box's type id.
    void InitGridSize(int typeId);
    void HandeFingerDown(const touch::Finger& finger);
    void HandleFingerUp(const touch::Finger& finger);
    /// The box's number among the level's boxes.
    int Index() const { return m_Index; }

    bool running = false;
    std::array<int, 2> GridSize{0, 0};
    int CaculateCount = 0;
    CaculateType Caculatetype = CaculateType::None;
    std::vector<Cell> CachedIndex;
    int EntityID = 0;
    std::shared_ptr<BoxDragEntityData> Data;
    int m_Index = 0;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void DragStep();
    void Unsubscribe();

    int m_DownHandler = 0;
    int m_UpHandler = 0;
};

}  // namespace ZorSpace
