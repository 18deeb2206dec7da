#pragma once
// Fills the records of the configurable entity kinds from the data tables.

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace ZorSpace {

class BoxDragEntityData;
class GunEntity;
class GunEntityData;
class MonsterEntityData;
class MonsterRootEntity;
class PlaneEntity;
class RadeEntityData;

class EntityDataFactory {
public:
    /// The gun of gun-table row `playerId`; null when there is no such row.
    static std::shared_ptr<ZorSpace::GunEntityData> GunEntityData(int playerId);
    /// The same, placed at `position`, with `RadeCount` more shots per second and the rade modules.
    /// Null when there is no such row.
    static std::shared_ptr<ZorSpace::GunEntityData> GunEntityData(int playerId, int RadeCount,
                                                                  const std::vector<int>& RadeArr,
                                                                  const engine::Vec3& position);
    /// The monster of monster-table row `BallEntityId`; null (with an error) when there is no such row.
    static std::shared_ptr<ZorSpace::MonsterEntityData> MonsterEntityData(int BallEntityId);
    static std::shared_ptr<ZorSpace::MonsterEntityData> MonsterEntityData(int BallEntityId,
                                                                          MonsterRootEntity* root,
                                                                          engine::Transform* Target,
                                                                          bool first);
    static std::shared_ptr<ZorSpace::RadeEntityData> RadeEntityData(int playerId, engine::Transform* target,
                                                                    float sizeZ, GunEntity* gun);
    static std::shared_ptr<ZorSpace::BoxDragEntityData> BoxDragEntityData(int BallEntityId, PlaneEntity* plan,
                                                                          int index,
                                                                          engine::Transform* target);
};

}  // namespace ZorSpace
