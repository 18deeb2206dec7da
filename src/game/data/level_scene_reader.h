#pragma once
// Finds a freshly loaded level scene's named nodes: attaches the buildings, the waiting survivors and
// the environment follower, and keeps the road, the departure route and the boss spawn points.

#include "engine/core/ref.h"
#include "game/entity/entity_data.h"

namespace spline {
class Spline;
}

namespace ZorSpace {

class NpcSurvivieControl;

class LevelSceneReader {
public:
    /// Clears the road (the other references keep the previous level's values until ReadRoad).
    void Init();
    /// Reads the level scene that has just loaded.
    void ReadRoad();
    /// The spawn point at `index`, or the first one when there are fewer (or `index` is negative);
    /// null when there are no spawn points.
    engine::Transform* GetBossProduceAtIndex(int index) const;

    engine::Ref<spline::Spline> NpcPath;
    engine::Ref<spline::Spline> PanelPath;
    TransformRef BossLife;
    engine::Ref<ZorSpace::NpcSurvivieControl> NpcSurvivieControl;
};

}  // namespace ZorSpace
