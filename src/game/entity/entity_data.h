#pragma once
// The record every entity is shown with: which entity-table row, under which serial id, and where.
// Each kind's record derives from it and adds what the kind's logic needs; a record is made fresh for
// each show and owned by it.

#include "engine/core/math.h"
#include "framework/user_data.h"
#include "game/entity/transform_ref.h"

namespace ZorSpace {

class EntityData : public framework::UserData {
public:
    explicit EntityData(int typeId);

    int Id() const { return m_Id; }
    int TypeId() const { return m_TypeId; }
    engine::Vec3 Position() const { return m_Position; }
    void SetPosition(const engine::Vec3& p) { m_Position = p; }
    engine::Quat Rotation() const { return m_Rotation; }
    void SetRotation(const engine::Quat& q) { m_Rotation = q; }

private:
    int m_Id;
    int m_TypeId;
    engine::Vec3 m_Position{0.0f};
    engine::Quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ZorSpace
