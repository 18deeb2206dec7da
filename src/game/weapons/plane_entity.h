#pragma once
// The rescue helicopter: scenery during the opening, the player's firing seat during play (glued in
// front of the camera, kicking back while the gun fires), and at the end of the road it lands, waits
// for the survivors and flies away along "PanelPath". It spins its rotors and plays its music.

#include "engine/core/routine.h"
#include "game/entity/entity.h"
#include "game/flow/event_subscriptions.h"

namespace ZorSpace {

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

private:
    engine::Routine DelayMove();
    void ShowGunner(bool on);

    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
