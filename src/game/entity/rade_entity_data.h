#pragma once
// A rade module's record: the gun it is mounted on and where.

#include "engine/core/ref.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class GunEntity;

class RadeEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<GunEntity> m_Gun;
    TransformRef Target;
    float SizeZ = 0.0f;
};

}  // namespace ZorSpace
