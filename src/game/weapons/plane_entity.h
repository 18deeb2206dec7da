#pragma once
// The rescue helicopter: scenery during the opening, the player's firing seat during play (glued in
// front of the camera, kicking back while the gun fires), and at the end of the road it lands, waits
// for the survivors and flies away along "PanelPath". It spins its rotors and plays its music.

#include <optional>

#include "engine/core/routine.h"
#include "game/camera/camerafollow.h"
#include "game/entity/entity.h"
#include "game/flow/event_subscriptions.h"
#include "game/weapons/weapon_desk.h"
#include "libs/tween/tween.h"

namespace ZorSpace {

class BoxDragEntity;
class GameArmEvenet;

class PlaneEntity : public Entity {
public:
    /// The opening pose for the start of a level.
    void FrameOnce();
    /// The play pose: from now on the helicopter follows the camera rig (the transforms are unused).
    void SetInCameraPosRot(engine::Transform* rootCamera, engine::Transform* rig);
    /// Leaves the camera, lands at `t`, waits for the survivors and flies away.
    void QuitFlying(engine::Transform* t);
    void PlayPlaneMusic();
    void StopPlaneMusic();

    bool FollowsCamera() const { return m_FllowCamera; }
    /// Gun hold state as the gun last announced it (true: holding fire).
    bool Holding() const { return m_Fire; }
    /// Seconds between two recoil kicks; re-drawn after each kick.
    float m_LocalInterval = 0.1f;
    float m_LocalIntervalAdd = 0.0f;
    float m_RotSpeed = 1500.0f;
    /// The camera follow and recoil of one frame of `dt` seconds.
    void FollowStep(float dt);

    /// Prepares the weapon desk: an empty grid, the level's boxes in their slots, desk bullets on.
    void InitPanel();
    void InitGrids();
    void InitBoxDrag();
    void AddBoxDragEntity(BoxDragEntity* box);
    bool CheckMagneticAttraction(BoxDragEntity& box, engine::Vec3& pos);
    void CaculateGridSpeed();
    /// Shows the big display gun (with a punch and an effect) or the normal one.
    void ChangeGun(bool UseBig);
    void ShowSuccessGunFbx();
    /// The desk bullets of one frame.
    void BulletAnim(float dt);
    /// True when the level's rade row lists at least one box.
    static bool LevelHasBoxes(int level);

    WeaponDesk& Desk() { return m_Desk; }
    bool PanelStarted() const { return m_PanelStarted; }
    bool DeskBulletsOn() const { return _bulletAnim; }
    bool ShowsDeskView() const { return m_DeskView.has_value(); }
    float MainGunSpeed = 0.5f;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void LateUpdate() override;

    void OnGameArmEvent(framework::EventSender sender, const GameArmEvenet& e);

    engine::Transform* m_TopPropeller = nullptr;
    engine::Transform* M_EndPropeller = nullptr;
    bool m_Fire = true;
    bool m_FllowCamera = false;
    engine::Transform* m_CachedBody = nullptr;
    engine::Transform* m_CachedGunner = nullptr;

    engine::Transform* RootPlanel = nullptr;
    engine::Transform* Gun1 = nullptr;
    engine::Transform* Gun2 = nullptr;
    bool _bulletAnim = false;
    tween::Tween m_CahcedTweener2;

private:
    engine::Routine DelayMove();
    engine::Routine ShowDeskView();
    /// Gives the camera back as it was before the desk view.
    void RestoreCamera();
    /// Puts the camera node the shakes move back at rest.
    void SettleCamera();
    void ShowGunner(bool on);
    void ShowDeskBullet(const engine::Vec3& at);
    void OnDeskSpeed();

    WeaponDesk m_Desk;
    bool m_PanelStarted = false;
    std::optional<Camerafollow::State> m_DeskView;

    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
