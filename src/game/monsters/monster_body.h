#pragma once
// One hittable mesh piece of a monster. It takes the gun's shots (armour first), lowers its monster's
// hit points, shows the hit, throttles the floating damage numbers and, when it dies, breaks off and
// is thrown by physics. The monster puts it on every visible piece when it shows.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/entity/transform_ref.h"
#include "game/monsters/monster_body_type.h"
#include "game/weapons/i_collider_bullet.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace fracture {
class Breakable;
}

namespace ZorSpace {

class MonsterEntity;

class MonsterBody : public engine::Component, public IColliderBullet {
public:
    /// Makes the part available for `monster`: body type, armour, kinematic body and convex collider.
    void Init(MonsterEntity* monster);
    /// Body type and armour from the object's name; a dynamic part registers with its monster.
    void InitBodyType();
    /// One shot: armour off the damage, the rest off the monster's hit points, effect and sound.
    void BulletFadeBack(int _damage, const engine::Vec3& _pos) override;
    /// The floating-number throttle; the monster calls it every frame for each living part.
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    /// Breaks off: leaves the monster's hierarchy and is thrown up (and half of the time sideways).
    void Death();
    /// Puts a part that broke off back where it was on its monster, still and kinematic, and (with
    /// `leaveCopy`) leaves a copy of its look flying in its place; a part still on its monster is left
    /// alone.
    void ReturnToMonster(bool leaveCopy = true);

    bool Available() const { return m_Available; }
    int Armor() const { return m_Armor; }
    MonsterEntity* Monster() const;
    /// The damage of the last floating number the part put up (0 before the first).
    int LastShownDamage() const { return m_LastShownDamage; }
    /// The sound serial of the last hit's sound (0 when none played).
    int HitSoundSerial() const { return m_HitSound; }

    MonsterBodyType m_CachedBodyType = MonsterBodyType::None;
    float m_DynamicFallRatio = 1.0f;
    bool ShowDamage = true;
    float ShowDamageInterval = 0.2f;
    float ShowDamageIntervalAdd = 0.0f;
    int CachedDamage = 0;

private:
    void InitPhysics();
    void RememberHome();
    /// Where the floating number of `damage` goes up.
    void ShowFloatingDamage(int damage, const engine::Vec3& position);

    engine::Ref<MonsterEntity> m_Monster;
    TransformRef CachedTransform;
    engine::Ref<engine::Rigidbody> CachedRigidbody;
    engine::Ref<fracture::Breakable> m_Fracture;
    int m_Armor = 0;
    bool m_Available = false;
    int m_LastShownDamage = 0;
    int m_HitSound = 0;

    // The part's place on its monster, taken the first time it is set up.
    bool m_HomeKnown = false;
    TransformRef m_HomeParent;
    int m_HomeSibling = 0;
    engine::Vec3 m_HomePosition{0.0f};
    engine::Quat m_HomeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 m_HomeScale{1.0f};
    // The empty object the part hangs under after breaking off, and the throw it was given.
    engine::Ref<engine::GameObject> m_LooseParent;
    engine::Vec3 m_Throw{0.0f};
    std::int64_t m_ThrowFrame = -1;
};

}  // namespace ZorSpace
