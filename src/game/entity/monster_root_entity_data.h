#pragma once
// The monster group's record.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class MonsterRootEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

}  // namespace ZorSpace
