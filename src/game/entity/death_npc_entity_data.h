#pragma once
// A survivor corpse's record.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class DeathNpcEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

}  // namespace ZorSpace
