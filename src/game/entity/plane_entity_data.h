#pragma once
// The helicopter's record: where it is shown.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class PlaneEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

}  // namespace ZorSpace
