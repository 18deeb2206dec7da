#pragma once
// A survivor's record: its group and whether it starts running.

#include "engine/core/ref.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class NpcRootEntity;

class NpcEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<NpcRootEntity> Root;
    bool IsRun = false;
};

}  // namespace ZorSpace
