/*
 * Drives a gun that turns, spins up and shoots, and the finger control laid over it. Touch events
 * only record a turn and start or stop firing; the per-frame update then turns the gun, writes its
 * aim point into the shared Game object and runs the firing step, in that order. The firing step
 * counts down between shots and hands each shot to the next muzzle in rotation. A shot either
 * launches a bullet entity from that muzzle or casts a ray from the main camera through the aim
 * point. Instances are pooled, so each show resets the firing state, and each hide ends it.
 */
#include "game/weapons/gun_entity.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_tree.h"
#include "framework/config_manager.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "game/data/config_value.h"
#include "game/data/content_names.h"
#include "game/data/model_node.h"
#include "game/entity/bullet_entity_data.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/gun_entity_data.h"
#include "game/entity/rade_entity_data.h"
#include "game/entity/sound_extension.h"
#include "game/flow/game.h"
#include "game/flow/game_base.h"
#include "game/flow/game_events.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/platform/native_component.h"
#include "game/ui/level_bar_component.h"
#include "game/weapons/i_collider_bullet.h"
#include "game/weapons/plane_entity.h"
#include "game/weapons/rade_entity.h"
#include "libs/touch/touch_manager.h"

namespace ZorSpace {

namespace {

constexpr int kGunSoundId = ContentNames::kGunFireSound;
constexpr int kHitEffectId = ContentNames::kBulletHitEffect;
constexpr int kBulletTypeId = ContentNames::kBulletEntity;
// The reach of a ray shot in world units; whatever lies farther off counts as a miss.
constexpr float kRayLength = 50.0f;
constexpr float kRadeSpacing = 0.07f;

/// Aiming and firing wait while the monster group stands still.
bool MonstersStopped() {
    // A missing game or monster group counts as stopped, so a gun shown without them neither turns
    // nor opens fire.
    Game* game = Game::Existing();
    MonsterRootEntity* monsters = game ? game->MonsterRoot.Get() : nullptr;
    return !monsters || monsters->MoveSpeed == 0.0f;
}

void SetActive(engine::Transform* t, bool on) {
    if (t)
        t->gameObject().SetActive(on);
}

}  // namespace

int GunEntity::FirePointCountFor(int fireCount, int speedFirePoint) {
    // A step of zero would divide by zero, so it falls back to a single muzzle.
    if (speedFirePoint <= 0)
        return 1;
    // One muzzle, plus one for each full step of fire count: with a step of 5, a count of 12 gives
    // 12 / 5 + 1 = 3, and from 25 on the cap of 6 holds.
    return std::clamp(fireCount / speedFirePoint + 1, 1, 6);
}

float GunEntity::SignedAngle(float degrees) {
    // Loops rather than correcting once, so several whole turns come down too: 750 becomes 390,
    // then 30. Exactly 180 and -180 stay as they are.
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

void GunEntity::OnInit(const framework::UserDataPtr& userData) {
    Entity::OnInit(userData);
    engine::Transform& self = transform();
    const std::string& model = EntityAssetName();
    // A model may lack some of these parts. The pointer is then null, and the code that uses it
    // tests for that before touching it.
    m_ArmPoint = ModelNode::Find(self, model, "ArmPoint", "the gun aims through its own origin");
    m_Stutterer = ModelNode::Find(self, model, "gun2_6", "the barrels do not spin");
    m_GunClip = ModelNode::Find(self, model, "gun2_4", "the motor does not spin");
    m_PointLight = ModelNode::Find(self, model, "Point Light", "no muzzle light blinks");
    if (engine::Transform* anim = ModelNode::Find(self, model, "GunAnim", "the gun plays no animation")) {
        m_GunAnim = engine::Ref<engine::Animator>(anim->gameObject().GetComponent<engine::Animator>());
        if (!m_GunAnim)
            framework::Log::Warning("{}: \"GunAnim\" has no Animator: the gun plays no animation.", model);
    }
    FX_GunFire = ModelNode::Find(self, model, "FX_GunFire1", "no muzzle flash is shown");
    // PointFire joins both masks, so its ray stops at objects on these two layers and passes
    // through the others.
    mask1 = engine::Layers::GetMask({"Default"});
    mask2 = engine::Layers::GetMask({"Monster"});
}

void GunEntity::InitFirePoints() {
    // The list is rebuilt at each show; without the clear a reused gun would hold its muzzles
    // twice.
    m_FirePoints.clear();
    // Numbering must start at 1 and have no gaps: a model with FirePoint1, FirePoint2 and
    // FirePoint4 yields two muzzles.
    for (int n = 1;; ++n) {
        engine::Transform* p = transform().FindDeep("FirePoint" + std::to_string(n));
        if (!p)
            break;
        m_FirePoints.push_back(p);
    }
    if (m_FirePoints.empty())
        framework::Log::Warning("{} has no \"FirePoint1\": its shots start at the gun's origin.",
                                EntityAssetName());
}

void GunEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Fire = false;
    // A pooled gun starts as a new one: the first shot goes off at once, the barrels stand still.
    FireCoolTime = 0.0f;
    FireStutterSpeed = 0.0f;
    SoundIntervalAdd = 0.0f;
    _showLight = false;
    // Data of another type leaves m_Data null. The gun still works then, but fires once a second
    // and deals 0 damage.
    m_Data = std::dynamic_pointer_cast<GunEntityData>(m_EntityData);
    m_ShotCount = 0;
    ShowBullet = ConfigValue::Bool("Game.ShowBullet", false);
    InitFirePoints();
    SetDir(0.0f, 0.0f);
    // Reads m_Data, so it has to come after the cast above.
    InitRade();
    SetActive(FX_GunFire, false);
    SetActive(m_PointLight, false);
    const int perMuzzle = ConfigValue::Int("Gun.SpeedFirePoint", 5);
    FirePointCount = FirePointCountFor(m_Data ? m_Data->FireCount : 0, perMuzzle);
    Game* game = Game::Existing();
    // The gun is attached before its local position and rotation are set below, because those are
    // measured from its parent.
    if (PlaneEntity* plane = game ? game->PlaneEntity.Get() : nullptr) {
        if (GameEntry::Entity && plane->Data())
            GameEntry::Entity->AttachEntity(Id(), plane->Data()->Id());
    }
    // This gun type has its own seat and its own limits: pitch from -22 to 20 degrees, yaw up to
    // 19 degrees to either side.
    if (m_Data && m_Data->TypeId() == 40001) {
        transform().SetLocalPosition({-0.12f, -0.088f, 0.208f});
        m_MinX = -22.0f;
        m_MaxX = 20.0f;
        m_RotOffset = 19.0f;
    } else {
        transform().SetLocalPosition({-0.355f, -0.469f, 0.465f});
    }
    transform().SetLocalEulerAngles(engine::Vec3(0.0f));
    if (engine::Animator* anim = m_GunAnim.Get()) {
        // The animation is started but frozen at speed 0. FireStep only switches the speed between
        // 1 and 0, so each burst goes on from the pose where the last one stopped.
        anim->Play("Ani_Gatling");
        anim->SetSpeed(0.0f);
    }
}

void GunEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    // The flag is cleared directly and the event sent in any case, so listeners learn that the gun
    // rests even if it was not firing.
    m_Fire = false;
    ShowArmPoint(true);
}

void GunEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    FireStep(elapseSeconds);
}

void GunEntity::FireStep(float dt) {
    // The top spin equals the fire count. A negative count is raised to 0, because clamp needs an
    // upper bound that is not below its lower one.
    const float maxSpin = m_Data ? static_cast<float>(std::max(m_Data->FireCount, 0)) : 0.0f;
    if (m_Fire) {
        // Spinning up takes half as long as slowing down: with a fire count of 20 the barrels
        // reach full spin in 0.2 s and need 0.4 s to stand still.
        FireStutterSpeed = std::clamp(FireStutterSpeed + dt * 100.0f, 0.0f, maxSpin);
        // The wait runs down only while firing, so time spent with the trigger released does not
        // bring the next shot closer.
        FireCoolTime -= dt;
        if (FireCoolTime <= 0.0f) {
            // The overshoot is dropped on purpose: a shot waits a whole interval after the frame it fell on.
            FireCoolTime =
                m_Data && m_Data->FireCount > 0 ? 1.0f / static_cast<float>(m_Data->FireCount) : 1.0f;
            // At most one shot goes off per frame. With a count of 40 at 60 frames a second, the
            // interval of 0.025 s spans two frames, which gives 30 shots a second.
            Fire();
            // The light flips once per shot, on for one and off for the next, so it blinks at half
            // the rate of fire.
            _showLight = !_showLight;
            SetActive(m_PointLight, _showLight);
        }
        if (m_GunClip)
            m_GunClip->Rotate({0.0f, 0.0f, dt * 10.0f * FireStutterSpeed});
        // Sound and vibration follow firing time, not shots. The time is kept between bursts: two
        // bursts of 0.3 s give one rattle, during the second.
        SoundIntervalAdd += dt;
        if (SoundIntervalAdd >= SoundInterval) {
            SoundIntervalAdd = 0.0f;
            SoundExtension::PlaySound(kGunSoundId);
            if (GameEntry::Native)
                GameEntry::Native->NomalVibarte();
        }
        if (engine::Animator* anim = m_GunAnim.Get())
            anim->SetSpeed(1.0f);
    } else {
        SetActive(m_PointLight, false);
        FireStutterSpeed = std::clamp(FireStutterSpeed - dt * 50.0f, 0.0f, maxSpin);
        if (engine::Animator* anim = m_GunAnim.Get())
            anim->SetSpeed(0.0f);
    }
    // Turned outside the branch, so the barrels coast to rest after the last shot, while the motor
    // above stops at once.
    if (m_Stutterer)
        m_Stutterer->Rotate({0.0f, 0.0f, dt * 100.0f * FireStutterSpeed});
}

void GunEntity::OpenFire() {
    // A call while already firing must not restart the muzzle rotation or send the event again.
    // The monster test guards only the start of a burst.
    if (MonstersStopped() || m_Fire)
        return;
    m_Fire = true;
    // Each burst begins at the first muzzle.
    m_CurFireIndex = 0;
    ShowArmPoint(false);
}

void GunEntity::StopFire() {
    // Lifting a finger calls this even when nothing fires; the early return keeps the event from
    // going out without a change.
    if (!m_Fire)
        return;
    m_Fire = false;
    ShowArmPoint(true);
}

void GunEntity::ShowArmPoint(bool isHold) {
    // The flag means the gun is at rest, so the flash takes its opposite.
    SetActive(FX_GunFire, !isHold);
    if (GameEntry::Event)
        GameEntry::Event->Fire(
            this, std::make_unique<GameArmEvenet>(isHold, m_ArmPoint ? m_ArmPoint : &transform()));
}

void GunEntity::SetDir(float moveX, float moveY) {
    if (MonstersStopped())
        return;
    engine::Transform& self = transform();
    const engine::Vec3 euler = self.localEulerAngles();
    // The engine may report -10 degrees as 350. Clamped as it stands, 350 would jump to the upper
    // limit; brought to -10 first, a move of -5 gives -15.
    const float pitch = std::clamp(SignedAngle(euler.x) + moveX, m_MinX, m_MaxX);
    const float yaw = std::clamp(SignedAngle(euler.y) + moveY, -m_RotOffset, m_RotOffset);
    self.SetLocalEulerAngles({pitch, yaw, euler.z});
}

void GunEntity::Fire() {
    // A model may carry fewer muzzles than the fire count asks for: rotate over those it has.
    const int count = std::min<int>(FirePointCount, static_cast<int>(m_FirePoints.size()));
    if (count <= 0) {
        PointFire(&transform());
        m_CurFireIndex = 0;
        return;
    }
    // FirePointCount is a public field and may be lowered between two shots, so the index is
    // tested before it is used as well as after the step.
    if (m_CurFireIndex >= count)
        m_CurFireIndex = 0;
    PointFire(m_FirePoints[m_CurFireIndex]);
    ++m_CurFireIndex;
    if (m_CurFireIndex >= count)
        m_CurFireIndex = 0;
}

void GunEntity::UpdateFireScreenPoint() {
    Game* game = Game::Existing();
    engine::Camera* cam = engine::Camera::main();
    if (!game || !cam || !m_ArmPoint)
        return;
    game->FireScreenPoiint = cam->WorldToScreenPoint(m_ArmPoint->position());
}

void GunEntity::PointFire(engine::Transform* firePoint) {
    // Counted before any test, so misses and shots without a camera are included.
    ++m_ShotCount;
    // The bullet flies along the muzzle's own rotation and is not given the gun's Damage, unlike
    // the ray below.
    if (ShowBullet) {
        auto data = std::make_shared<BulletEntityData>(kBulletTypeId);
        data->SetPosition(firePoint->position());
        data->SetRotation(firePoint->rotation());
        data->SetMoveSpeed(m_Data ? m_Data->bulletMoveSpeed : 0.0f);
        EntityExtension::ShowBullet(GameEntry::Entity, std::move(data));
        return;
    }
    Game* game = Game::Existing();
    engine::Camera* cam = engine::Camera::main();
    if (!game || !cam)
        return;
    // The muzzle plays no part here: the ray starts at the camera, so what lies under the aim
    // point is hit whichever muzzle has its turn.
    const engine::Ray ray = cam->ScreenPointToRay(game->FireScreenPoiint);
    const int damage = m_Data ? m_Data->Damage : 0;
    if (!engine::Physics::Raycast(ray, kRayLength, mask1 | mask2, hit)) {
        engine::Trace::Write("shot", {{"hit", nullptr}, {"damage", 0}});
        return;
    }
    engine::GameObject& hitObject = *hit.collider->gameObject();
    // The collider may belong to an object that takes no damage. The shot then traces 0 damage but
    // still shows its hit effect.
    IColliderBullet* target = hitObject.GetComponentInParent<IColliderBullet>();
    // Written on every hit: the members go straight into the line, in the order Write sorts them.
    engine::Trace::WriteFields("shot", {{"damage", target ? damage : 0},
                                        {"hit", hitObject.name()},
                                        {"layer", engine::Layers::LayerToName(hitObject.layer())}});
    // Called after the trace is written, so the line holds the object's name and layer as they
    // were before the target reacted.
    if (target)
        target->BulletFadeBack(damage, hit.point);
    auto effect = std::make_shared<EffectData>(kHitEffectId);
    effect->SetPosition(hit.point);
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(effect));
}

void GunEntity::InitRade() {
    if (!m_Data || m_Data->RadeArr.empty())
        return;
    engine::Transform* anchor = ModelNode::Find(transform(), EntityAssetName(), "RadePoint",
                                                "its rade modules sit at the gun's origin");
    if (!anchor)
        anchor = &transform();
    // Modules line up from the anchor in steps of 0.07: the first at 0, the second at 0.07, the
    // third at 0.14.
    for (size_t i = 0; i < m_Data->RadeArr.size(); ++i) {
        EntityExtension::ShowRade(
            GameEntry::Entity, EntityDataFactory::RadeEntityData(m_Data->RadeArr[i], anchor,
                                                                 kRadeSpacing * static_cast<float>(i), this));
    }
}

void GunEntity::AddRadeEntity(RadeEntity* rade) {
    m_CachedRadeEntity.emplace_back(rade);
}

void GunEntity::ClearRadeEntity() {
    for (auto& rade : m_CachedRadeEntity) {
        // A module may be gone by now, so its reference is resolved before the call.
        if (RadeEntity* r = rade.Get())
            r->HideSelf();
    }
    m_CachedRadeEntity.clear();
}

void GunEntity::HideSelf() {
    // The modules are hidden first, then whatever is still attached is let go, and the gun itself
    // goes last.
    ClearRadeEntity();
    if (GameEntry::Entity)
        GameEntry::Entity->DetachChildEntities(Id());
    if (GameEntry::LevelBar)
        GameEntry::LevelBar->ClearAll();
    if (GameEntry::Entity)
        EntityExtension::HideEntity(GameEntry::Entity, this);
}

// --- MyPlayerEntity ---

void MyPlayerEntity::OnShow(const framework::UserDataPtr& userData) {
    GunEntity::OnShow(userData);
    RegisterTouch();
    // Zero stands for no finger, so the touch library must not give a finger the index 0.
    m_CurrentFingerIndex = 0;
    m_TouchDir = engine::Vec3(0.0f);
}

void MyPlayerEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    GunEntity::OnHide(isShutdown, userData);
    // The handlers capture this gun; left subscribed, they would go on steering it while it is
    // hidden.
    UnRegisterTouch();
}

void MyPlayerEntity::RegisterTouch() {
    // Drops earlier subscriptions, so registering twice does not make each touch count double.
    UnRegisterTouch();
    touch::TouchManager* touches = touch::TouchManager::Current();
    if (!touches)
        return;
    m_DownHandler = touches->fingerDown.Subscribe(
        *this, [this](const touch::Finger& f) { OnAimFingerDown(f.index, f.screenPosition); });
    m_UpdateHandler = touches->fingerUpdate.Subscribe(
        *this, [this](const touch::Finger& f) { OnAimFingerUpdate(f.index, f.screenDelta()); });
    m_UpHandler =
        touches->fingerUp.Subscribe(*this, [this](const touch::Finger& f) { OnAimFingerUp(f.index); });
}

void MyPlayerEntity::UnRegisterTouch() {
    touch::TouchManager* touches = touch::TouchManager::Current();
    if (touches) {
        if (m_DownHandler)
            touches->fingerDown.Unsubscribe(m_DownHandler);
        if (m_UpdateHandler)
            touches->fingerUpdate.Unsubscribe(m_UpdateHandler);
        if (m_UpHandler)
            touches->fingerUp.Unsubscribe(m_UpHandler);
    }
    // Zero marks a handler as not subscribed, also when the touch manager has gone before the gun.
    m_DownHandler = m_UpdateHandler = m_UpHandler = 0;
}

bool MyPlayerEntity::OverButton(engine::Vec2 screenPosition) {
    engine::World* world = engine::World::Current();
    if (!world)
        return false;
    std::vector<engine::UiElement> elements;
    engine::UiTree::CollectTargets(*world, elements);
    engine::GameObject* hit = engine::UiTree::Raycast(elements, screenPosition);
    // The handler may sit on an ancestor, so a label on a button counts as the button. A button
    // covered by another target does not count.
    return hit && hit->GetComponentInParent<engine::PointerHandler>(true) != nullptr;
}

void MyPlayerEntity::OnAimFingerDown(int fingerIndex, engine::Vec2 screenPosition) {
    Game* game = Game::Existing();
    if (!game || !game->CurrentGame || game->CurrentGame->State() != GameState::Running)
        return;
    // The first finger owns the aim; others that come down meanwhile are ignored.
    if (m_CurrentFingerIndex != 0 || OverButton(screenPosition))
        return;
    m_CurrentFingerIndex = fingerIndex;
    m_TouchDir = engine::Vec3(0.0f);
    // This may decline while the monsters stand still. The finger owns the aim all the same, and
    // firing is not tried again until the next finger down.
    OpenFire();
}

void MyPlayerEntity::OnAimFingerUpdate(int fingerIndex, engine::Vec2 screenDelta) {
    // Replaces the last movement instead of adding to it, so a still finger must be reported with
    // zero or the gun keeps turning. OnUpdate scales by 0.1: a drag of 50 to the right yaws 5
    // degrees.
    if (fingerIndex == m_CurrentFingerIndex)
        m_TouchDir = engine::Vec3(screenDelta.x, screenDelta.y, 0.0f);
}

void MyPlayerEntity::OnAimFingerUp(int /*fingerIndex*/) {
    // Whichever finger lifts ends the aim, not just the one that began it.
    m_CurrentFingerIndex = 0;
    m_TouchDir = engine::Vec3(0.0f);
    StopFire();
}

void MyPlayerEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    // Skips GunEntity's update on purpose: that one would run the firing step before the turn, and
    // the step would then run twice a frame.
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    // The finger's movement of this frame turns the gun before it fires, and the aim point is taken
    // from the turned gun, so a shot goes where the finger points now, not a frame ago.
    SetDir(m_TouchDir.y * -0.1f, m_TouchDir.x * 0.1f);
    // Only a shot reads the aim point the gun writes (the game form writes it each frame for its marker).
    if (Firing())
        UpdateFireScreenPoint();
    FireStep(elapseSeconds);
}

}  // namespace ZorSpace
