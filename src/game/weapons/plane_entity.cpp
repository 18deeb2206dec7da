#include "game/weapons/plane_entity.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/data/level_scene_reader.h"
#include "game/data/math_utility.h"
#include "game/entity/sound_extension.h"
#include "game/flow/game.h"
#include "game/flow/game_events.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

namespace {
constexpr int kPlaneMusicId = 1003;
}

void PlaneEntity::OnInit(const framework::UserDataPtr& userData) {
    Entity::OnInit(userData);
    engine::Transform& self = transform();
    if (!m_TopPropeller)
        m_TopPropeller = self.FindDeep("Helicopter_2");
    if (!M_EndPropeller)
        M_EndPropeller = self.FindDeep("Helicopter_3");
    m_CachedBody = self.childCount() > 0 ? self.GetChild(0) : nullptr;
    m_CachedGunner = self.FindDeep("Gunner");
}

void PlaneEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Fire = true;
    m_FllowCamera = false;
    m_Events.Subscribe(this, &PlaneEntity::OnGameArmEvent);
    if (m_CachedBody) {
        m_CachedBody->SetLocalRotation(engine::math::Identity());
        m_CachedBody->SetLocalPosition(engine::Vec3(0.0f));
    }
    ShowGunner(true);
    PlayPlaneMusic();
}

void PlaneEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    m_Events.UnsubscribeAll();
    tween::KillAll();
    StopAllRoutines();
    m_FllowCamera = false;
    StopPlaneMusic();
}

void PlaneEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    const float turn = m_RotSpeed * elapseSeconds;
    if (m_TopPropeller)
        m_TopPropeller->Rotate({0.0f, turn, 0.0f});
    if (M_EndPropeller)
        M_EndPropeller->Rotate({turn, 0.0f, 0.0f});
}

void PlaneEntity::LateUpdate() {
    if (Available())
        FollowStep(engine::Time::deltaTime);
}

void PlaneEntity::FollowStep(float dt) {
    if (!m_FllowCamera)
        return;
    Game* game = Game::Existing();
    Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr;
    if (!rig)
        return;
    if (!m_Fire) {
        m_LocalIntervalAdd += dt;
        if (m_LocalIntervalAdd >= m_LocalInterval) {
            m_LocalInterval = MathUtility::Random(0.1f, 0.3f);
            rig->ScaleShake(1.15f);
            m_LocalIntervalAdd = 0.0f;
        }
    }
    // The rig moves this frame first, so the helicopter sits on the camera's pose of this frame.
    rig->FollowThisFrame();
    engine::Transform* pos = rig->EmptyPosNode();
    engine::Transform* arm = rig->EmptyArmNode();
    if (pos && arm)
        transform().SetPositionAndRotation(pos->position(), arm->rotation());
}

void PlaneEntity::OnGameArmEvent(framework::EventSender, const GameArmEvenet& e) {
    m_Fire = e.m_Fire;
}

void PlaneEntity::PlayPlaneMusic() {
    SoundExtension::PlayMusic(kPlaneMusicId);
}

void PlaneEntity::StopPlaneMusic() {
    SoundExtension::StopMusic();
}

void PlaneEntity::ShowGunner(bool on) {
    if (m_CachedGunner)
        m_CachedGunner->gameObject().SetActive(on);
}

void PlaneEntity::FrameOnce() {
    if (m_CachedBody)
        m_CachedBody->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    transform().SetPosition({9.163f, 10.5f, 9.91f});
    transform().SetEulerAngles({39.5f, -131.0f, 0.0f});
}

void PlaneEntity::SetInCameraPosRot(engine::Transform* /*rootCamera*/, engine::Transform* /*rig*/) {
    m_FllowCamera = true;
    if (m_CachedBody)
        m_CachedBody->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    PlayPlaneMusic();
    ShowGunner(false);
}

void PlaneEntity::QuitFlying(engine::Transform* t) {
    m_FllowCamera = false;
    if (m_CachedBody)
        tween::PauseTweensOf(*m_CachedBody);
    ShowGunner(true);
    if (m_CachedBody)
        m_CachedBody->SetLocalRotation(engine::math::Identity());
    if (t)
        transform().SetParent(t, true);
    tween::MoveLocal(transform(), {2.7f, 2.0f, 0.0f}, 0.5f);
    tween::RotateLocal(transform(), engine::Vec3(0.0f), 0.5f);
    StartRoutine(DelayMove());
}

engine::Routine PlaneEntity::DelayMove() {
    Game* game = Game::Existing();
    NpcRootEntity* npcs = game ? game->NpcRoot.Get() : nullptr;
    co_await engine::WaitForSeconds(npcs ? npcs->EvacuationTotalTime() : 0.0f);
    game = Game::Existing();
    spline::SplineFollower* follower = gameObject()->GetComponent<spline::SplineFollower>();
    if (!follower)
        follower = gameObject()->AddComponent<spline::SplineFollower>();
    spline::Spline* route =
        game && game->LevelSceneReader ? game->LevelSceneReader->PanelPath.Get() : nullptr;
    if (route && follower) {
        follower->SetWrapMode(spline::WrapMode::Clamp);
        follower->SetPositionUnits(spline::PositionUnits::WorldUnits);
        follower->SetSpeed(2.0f);
        follower->SetSpline(route);
        follower->SetPosition(0.0f);
        follower->Play();
    } else {
        framework::Log::Warning(
            "No \"PanelPath\" spline or no spline follower: the helicopter stays where it landed.");
    }
    if (game) {
        if (Camerafollow* rig = game->Camerafollow.Get())
            rig->SetViewPort(ViewPort::PlanAnimView);
    }
    co_await engine::WaitForSeconds(2.0f);
    game = Game::Existing();
    if (game && GameEntry::Entity) {
        if (MonsterRootEntity* monsters = game->MonsterRoot.Get()) {
            if (monsters->Data() && Data())
                GameEntry::Entity->AttachEntity(Id(), monsters->Data()->Id());
        }
    }
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel1));
}

}  // namespace ZorSpace
