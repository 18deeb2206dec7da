#pragma once
// A destructible building along the road (a direct child of the level's "Building" node): a random
// number of life points from the level's row, lost to the gun's ray, to bullets and to monsters that
// run into it; at zero it breaks into pieces and raises dust.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/weapons/i_collider_bullet.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace fracture {
class Breakable;
}

namespace ZorSpace {

class BuildingComponent : public engine::Component, public IColliderBullet {
public:
    void BulletFadeBack(int damage, const engine::Vec3& point) override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Kinematic trigger before and after the collapse; breaks the building once it has collapsed.
    void SetRigidActive();
    void ShowDestroyFbx();

    engine::Transform* CachedTranform = nullptr;
    bool m_Active = false;
    int LifeCount = 0;

protected:
    void Start() override;

private:
    void InitFracture();
    engine::Routine DealayGetComponent();
    /// Takes `damage`; collapses when the life reaches 0. True when this hit collapsed it.
    bool TakeDamage(int damage, const char* by);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<fracture::Breakable> m_Ray;
};

}  // namespace ZorSpace
