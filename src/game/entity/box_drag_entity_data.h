#pragma once
// A weapon-desk box's record: the helicopter, the box's grid index and its slot.

#include "engine/core/ref.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class PlaneEntity;

class BoxDragEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<PlaneEntity> m_Plan;
    int m_index = 0;
    TransformRef m_Target;
};

}  // namespace ZorSpace
