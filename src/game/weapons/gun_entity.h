#pragma once
// The helicopter's gatling gun as an entity: finds its model's parts, turns within its pitch and yaw
// limits, spins its barrel, blinks its light, plays its rattle, and on each shot casts a ray from the
// camera through the aim point (or launches a bullet in projectile mode). It carries the rade modules
// placed on the weapon desk.

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "game/entity/entity.h"

namespace ZorSpace {

class GunEntityData;
class RadeEntity;

class GunEntity : public Entity {
public:
    /// Fire count 0 .. : the muzzles that take part in the firing rotation, 1 .. 6.
    static int FirePointCountFor(int fireCount, int speedFirePoint);
    /// An Euler angle brought into [-180, 180].
    static float SignedAngle(float degrees);

    void OpenFire();
    void StopFire();
    /// Shows the muzzle flash while firing and tells the form and the helicopter (GameArmEvenet).
    void ShowArmPoint(bool isHold);
    /// Turns by `moveX` degrees of pitch and `moveY` degrees of yaw within the limits.
    void SetDir(float moveX, float moveY);
    void Fire();
    void PointFire(engine::Transform* firePoint);
    void InitRade();
    void AddRadeEntity(RadeEntity* rade);
    void ClearRadeEntity();
    /// Takes the gun off the helicopter at the level's end.
    void HideSelf();

    bool Firing() const { return m_Fire; }
    int FirePointCount = 1;
    bool ShowBullet = false;
    float FireCoolTime = 0.0f;
    float FireStutterSpeed = 0.0f;
    float SoundInterval = 0.5f;
    float SoundIntervalAdd = 0.0f;
    float m_MinX = -33.0f;
    float m_MaxX = 20.0f;
    float m_RotOffset = 20.0f;
    engine::Transform* ArmPoint() const { return m_ArmPoint; }
    const std::vector<engine::Transform*>& FirePoints() const { return m_FirePoints; }
    int CurFireIndex() const { return m_CurFireIndex; }
    /// Shots fired in this appearance.
    int ShotCount() const { return m_ShotCount; }
    GunEntityData* GunData() const { return m_Data.get(); }

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// The firing loop of one frame.
    void FireStep(float dt);
    /// Writes the arm point's screen position into Game.FireScreenPoiint.
    void UpdateFireScreenPoint();

    std::shared_ptr<GunEntityData> m_Data;
    std::vector<engine::Transform*> m_FirePoints;
    engine::Transform* m_ArmPoint = nullptr;
    int m_CurFireIndex = 0;
    bool m_Fire = false;
    engine::Transform* m_Stutterer = nullptr;
    engine::Transform* FX_GunFire = nullptr;
    engine::Transform* m_GunClip = nullptr;
    engine::Ref<engine::Animator> m_GunAnim;
    engine::Transform* m_PointLight = nullptr;
    bool _showLight = false;
    std::vector<engine::Ref<RadeEntity>> m_CachedRadeEntity;
    std::uint32_t mask1 = 0;
    std::uint32_t mask2 = 0;
    engine::RaycastHit hit;
    int m_ShotCount = 0;

private:
    void InitFirePoints();
};

/// The gun the game shows: aims with the player's finger (or the mouse) and fires while it is down.
class MyPlayerEntity : public GunEntity {
public:
    /// Starts aiming and firing with this finger, unless it came down on a button.
    void OnAimFingerDown(int fingerIndex, engine::Vec2 screenPosition);
    /// True when the topmost UI target under the point takes pointer events (a button).
    static bool OverButton(engine::Vec2 screenPosition);
    void OnAimFingerUpdate(int fingerIndex, engine::Vec2 screenDelta);
    void OnAimFingerUp(int fingerIndex);
    int CurrentFingerIndex() const { return m_CurrentFingerIndex; }

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void RegisterTouch();
    void UnRegisterTouch();

    int m_CurrentFingerIndex = 0;
    engine::Vec3 m_TouchDir{0.0f};
    int m_DownHandler = 0;
    int m_UpdateHandler = 0;
    int m_UpHandler = 0;
};

}  // namespace ZorSpace
