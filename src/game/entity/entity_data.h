#pragma once
// The records every entity is shown with: which entity-table row, under which serial id, where, and
// the parameters the entity's logic needs. A record is made fresh for each show and owned by it.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "framework/user_data.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace ZorSpace {

class GunEntity;
class MonsterRootEntity;
class NpcRootEntity;
class PlaneEntity;

/// A reference to a transform that reads empty once its object is gone.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(engine::Transform* t);
    engine::Transform* Get() const;
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::GameObject> object_;
};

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

class PlaneEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

class MonsterRootEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

class NpcRootEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

class DeathNpcEntityData final : public EntityData {
public:
    using EntityData::EntityData;
};

class GunEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    float bulletMoveSpeed = 0.0f;
    int FireCount = 0;  // shots per second
    int Damage = 0;
    std::vector<int> RadeArr;  // entity type ids of the rade modules to mount
};

class BulletEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    float MoveSpeed() const { return m_MoveSpeed; }
    void SetMoveSpeed(float s) { m_MoveSpeed = s; }

private:
    float m_MoveSpeed = 0.0f;
};

class RadeEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<GunEntity> m_Gun;
    TransformRef Target;
    float SizeZ = 0.0f;
};

class BoxDragEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<PlaneEntity> m_Plan;
    int m_index = 0;
    TransformRef m_Target;
};

class NpcEntityData final : public EntityData {
public:
    using EntityData::EntityData;
    engine::Ref<NpcRootEntity> Root;
    bool IsRun = false;
};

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

class EffectData final : public EntityData {
public:
    using EntityData::EntityData;
    /// Seconds the effect stays before it hides itself; 0 or less: it stays.
    float KeepTime() const { return m_KeepTime; }
    void SetKeepTime(float t) { m_KeepTime = t; }
    /// A transform whose position the effect copies every frame (may be empty).
    engine::Transform* FollowTarget() const { return m_FollowTrans.Get(); }
    void SetFollowTarget(engine::Transform* t) { m_FollowTrans = TransformRef(t); }

private:
    float m_KeepTime = 3.0f;
    TransformRef m_FollowTrans;
};

}  // namespace ZorSpace
