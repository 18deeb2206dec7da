#pragma once
// The survivor group's record.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class NpcRootEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

}  // namespace ZorSpace
