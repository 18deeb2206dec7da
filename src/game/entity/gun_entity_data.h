#pragma once
// The gun's record: its gun-table values, the extra fire count and the rade modules to mount.

#include <vector>

#include "game/entity/entity_data.h"

namespace ZorSpace {

class GunEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    float bulletMoveSpeed = 0.0f;
    int FireCount = 0;  // shots per second
    int Damage = 0;
    std::vector<int> RadeArr;  // entity type ids of the rade modules to mount
};

}  // namespace ZorSpace
