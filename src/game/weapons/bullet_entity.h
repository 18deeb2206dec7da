#pragma once
// A visible bullet flying straight ahead from a muzzle until it has flown its range, touches a
// monster, drops to the road or runs into a building (which it damages by 1).

#include <vector>

#include "engine/core/ref.h"
#include "game/entity/entity.h"
#include "game/weapons/i_damage.h"

namespace engine {
class TrailRenderer;
}

namespace ZorSpace {

class BulletEntityData;

class BulletEntity : public Entity, public IDamage {
public:
    /// Ends the bullet once: hides it unless it has ended already or is no longer shown.
    void EndDisHide();
    /// The road impact: a hit effect where the bullet is, then it ends.
    void DestroyWithRaod();
    /// The building impact: the same as the road's.
    void DestroyWithBuild();
    void ClearTrailrender();

    int GetDamageValue() const override { return 1; }
    void DamageFadeBack(bool destroy) override;

    float MaxDis = 30.0f;
    float MoveDis() const { return m_MoveDis; }
    bool Ended() const { return m_EndDis; }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    std::shared_ptr<BulletEntityData> m_Data;
    float m_MoveSpeed = 10.0f;
    float m_MoveDis = 0.0f;
    bool m_EndDis = false;
    std::vector<engine::Ref<engine::TrailRenderer>> m_CachedTrailRender;
};

/// The desk animation's short bullet: flies 3 units.
class BulletAnimEntity : public BulletEntity {
protected:
    void OnShow(const framework::UserDataPtr& userData) override;
};

}  // namespace ZorSpace
