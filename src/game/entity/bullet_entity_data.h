#pragma once
// A bullet's record: its flight speed.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class BulletEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    float MoveSpeed() const { return m_MoveSpeed; }
    void SetMoveSpeed(float s) { m_MoveSpeed = s; }

private:
    float m_MoveSpeed = 0.0f;
};

}  // namespace ZorSpace
