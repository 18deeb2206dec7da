#pragma once
// A monster's record: its group, its target and its monster-table values.

#include "engine/core/ref.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class MonsterRootEntity;

class MonsterEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<MonsterRootEntity> Root;
    TransformRef LifeTarget;
    int Damage = 0;
    int BallEntityID = 0;
    float PursuitTime1 = 0.0f;
    float PursuitTime2 = 0.0f;
    float PursuitTime3 = 0.0f;
    float AttrackCoolTime = 0.0f;
    float DelayZ = 0.0f;
    bool FirstMonster = false;
    int Hp = 0;
    int Armor1 = 0;
    int Armor2 = 0;
    int Armor3 = 0;
};

}  // namespace ZorSpace
