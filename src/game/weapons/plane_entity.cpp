/*
 * Moves the helicopter through a level and runs the weapon desk it carries. Showing it resets the
 * pooled state and, where the level has boxes, builds the desk; each desk result is then copied
 * into the shared Game object and picks the display gun. During the flight a flag lets the late
 * update place the helicopter on the camera rig every frame. Quitting the flight clears that flag
 * and hands the transform to tweens, then to a spline follower started by a timed routine. Hiding
 * ends the tweens, routines and subscriptions and returns the camera node to rest.
 */
#include "game/weapons/plane_entity.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/camera/custom_view_port.h"
#include "game/data/content_names.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_level_rade.h"
#include "game/data/level_scene_reader.h"
#include "game/data/math_utility.h"
#include "game/data/model_node.h"
#include "game/entity/box_drag_entity_data.h"
#include "game/entity/bullet_entity_data.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/sound_extension.h"
#include "game/flow/game.h"
#include "game/flow/game_events.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/box_drag_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

namespace {
constexpr int kPlaneMusicId = ContentNames::kHelicopterMusic;
constexpr int kDeskGunRow = 40002;
constexpr int kDeskBulletId = ContentNames::kBulletEntity;
constexpr float kDeskBulletSpeed = 2.0f;
/// The start scene's node whose view port parameters frame the desk while the home form is up.
constexpr const char* kDeskViewNode = "DeskView";

const DRLevelRade* RadeRow(int level) {
    // A missing table and a missing row both give null, and callers treat the two alike: no desk.
    const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRLevelRade>() : nullptr;
    return table ? table->GetDataRow(level) : nullptr;
}
}  // namespace

void PlaneEntity::OnInit(const framework::UserDataPtr& userData) {
    Entity::OnInit(userData);
    engine::Transform& self = transform();
    const std::string& model = EntityAssetName();
    // A rotor node that is already set is kept and not searched for again.
    if (!m_TopPropeller)
        m_TopPropeller = ModelNode::Find(self, model, "Helicopter_2", "the main rotor does not turn");
    if (!M_EndPropeller)
        M_EndPropeller = ModelNode::Find(self, model, "Helicopter_3", "the tail rotor does not turn");
    // The first child is taken as the body. Turns of the model go onto it, which leaves the
    // entity's own transform free to follow the camera.
    m_CachedBody = self.childCount() > 0 ? self.GetChild(0) : nullptr;
    m_CachedGunner = ModelNode::Find(self, model, "Gunner", "no gunner figure is shown or hidden");
}

void PlaneEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    // True stands for a gun at rest: FollowStep shakes the camera only while this is false.
    m_Fire = true;
    m_FllowCamera = false;
    m_Events.Subscribe(this, &PlaneEntity::OnGameArmEvent);
    // Undoes the quarter turn that an earlier flight may have left on the body.
    if (m_CachedBody) {
        m_CachedBody->SetLocalRotation(engine::math::Identity());
        m_CachedBody->SetLocalPosition(engine::Vec3(0.0f));
    }
    ShowGunner(true);
    PlayPlaneMusic();
    m_PanelStarted = false;
    _bulletAnim = false;
    m_Desk.m_CacheBox.clear();
    m_Desk.BulletSpeed.clear();
    // Set before the panel is built, so that desk results from then on reach OnDeskSpeed.
    m_Desk.onSpeedChanged = [this] { OnDeskSpeed(); };
    // The desk is offered only where the level has boxes for it; the rest keep the plain gun, also
    // after a level whose desk armed it.
    Game* game = Game::Existing();
    if (game) {
        game->GunAddFireCount = 0;
        game->RadeArr.clear();
    }
    // Only a missing row is reported. A row whose ids are all 0 is a level without boxes and
    // passes silently.
    if (game && !RadeRow(game->CurLevelNumber)) {
        framework::Log::Warning("Level {} has no row in the LevelRade table: the weapon desk is not offered.",
                                game->CurLevelNumber);
    }
    if (game && LevelHasBoxes(game->CurLevelNumber)) {
        // InitPanel gives up when the model has no desk, and m_PanelStarted then stays false, so
        // the camera is not moved for a desk that is not there.
        InitPanel();
        if (m_PanelStarted)
            StartRoutine(ShowDeskView());
    }
}

void PlaneEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    m_Events.UnsubscribeAll();
    tween::KillAll();
    // Has to follow KillAll: a shake still running could push the camera off its rest pose again.
    SettleCamera();
    // Stops the waiting desk view and departure routines, which would otherwise wake up on a
    // hidden helicopter.
    StopAllRoutines();
    m_FllowCamera = false;
    // Dropped without being applied, so the next level cannot restore a camera state that belongs
    // to this one.
    m_DeskView.reset();
    for (BoxDragEntity* box : m_Desk.m_CacheBox) {
        if (GameEntry::Entity && GameEntry::Entity->HasEntity(box->Id()))
            EntityExtension::HideEntity(GameEntry::Entity, box);
    }
    // The list holds plain pointers, so it must not outlive the boxes hidden above.
    m_Desk.m_CacheBox.clear();
    StopPlaneMusic();
}

void PlaneEntity::SettleCamera() {
    // Ending every tween also cuts short a shake of the camera, which would leave the camera node off
    // its rest pose for good: each later shake starts from where the last one was cut, and the view
    // drifts further level after level. The node goes back to rest, as the switch to the gun view
    // puts it.
    Game* game = Game::Existing();
    Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr;
    if (engine::Transform* cam = rig ? rig->RootCamera() : nullptr) {
        cam->SetLocalPosition(engine::Vec3(0.0f));
        cam->SetLocalRotation(engine::math::Identity());
    }
}

void PlaneEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    const float turn = m_RotSpeed * elapseSeconds;
    if (m_TopPropeller)
        m_TopPropeller->Rotate({0.0f, turn, 0.0f});
    if (M_EndPropeller)
        M_EndPropeller->Rotate({turn, 0.0f, 0.0f});
    BulletAnim(elapseSeconds);
}

void PlaneEntity::LateUpdate() {
    if (Available())
        FollowStep(engine::Time::deltaTime);
}

void PlaneEntity::FollowStep(float dt) {
    // Clear outside the flight, when tweens, the spline or a fixed pose decide where the
    // helicopter is.
    if (!m_FllowCamera)
        return;
    Game* game = Game::Existing();
    Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr;
    if (!rig)
        return;
    if (!m_Fire) {
        m_LocalIntervalAdd += dt;
        if (m_LocalIntervalAdd >= m_LocalInterval) {
            // A new wait of 0.1 to 0.3 s is drawn after each shake, so the rumble has no steady
            // beat.
            m_LocalInterval = MathUtility::Random(0.1f, 0.3f);
            rig->ScaleShake(1.15f);
            m_LocalIntervalAdd = 0.0f;
        }
    }
    // The rig moves this frame first, so the helicopter sits on the camera's pose of this frame.
    rig->FollowThisFrame();
    engine::Transform* pos = rig->EmptyPosNode();
    // Position and rotation come from two different nodes of the rig. If either is missing, the
    // helicopter keeps its last pose.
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
    // Puts back the camera state saved for the desk view; without a saved state this does nothing.
    RestoreCamera();
    // Ends the desk's display shots. A later desk result would switch them on again.
    _bulletAnim = false;
    if (m_CachedBody)
        m_CachedBody->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    transform().SetPosition({9.163f, 10.5f, 9.91f});
    transform().SetEulerAngles({39.5f, -131.0f, 0.0f});
}

void PlaneEntity::SetInCameraPosRot(engine::Transform* /*rootCamera*/, engine::Transform* /*rig*/) {
    // The arguments are not read: from the next late update on, FollowStep asks the rig for its
    // nodes itself.
    m_FllowCamera = true;
    if (m_CachedBody)
        m_CachedBody->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    PlayPlaneMusic();
    ShowGunner(false);
}

void PlaneEntity::QuitFlying(engine::Transform* t) {
    // Cleared before the tweens start, because FollowStep would overwrite the position they set in
    // every frame.
    m_FllowCamera = false;
    // A body tween that kept running would turn the body away again after the reset below.
    if (m_CachedBody)
        tween::PauseTweensOf(*m_CachedBody);
    ShowGunner(true);
    if (m_CachedBody)
        m_CachedBody->SetLocalRotation(engine::math::Identity());
    // The new parent comes first, because the tweens' targets, (2.7, 2, 0) and no rotation, are
    // measured in the parent's space. Without one the current parent stays.
    if (t)
        transform().SetParent(t, true);
    tween::MoveLocal(transform(), {2.7f, 2.0f, 0.0f}, 0.5f);
    tween::RotateLocal(transform(), engine::Vec3(0.0f), 0.5f);
    StartRoutine(DelayMove());
}

engine::Routine PlaneEntity::DelayMove() {
    Game* game = Game::Existing();
    NpcRootEntity* npcs = game ? game->NpcRoot.Get() : nullptr;
    // Gives the survivors their whole evacuation time before departure; without a survivor group
    // the routine goes on without that delay.
    co_await engine::WaitForSeconds(npcs ? npcs->EvacuationTotalTime() : 0.0f);
    // Fetched again, because the game may have ended during the wait.
    game = Game::Existing();
    // A reused helicopter may already carry a follower from an earlier level; one is added only
    // when there is none.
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
        // Back to the start of the route before playing, or a reused follower would begin where
        // its last flight ended.
        follower->SetPosition(0.0f);
        follower->Play();
    } else {
        framework::Log::Warning(
            "No \"PanelPath\" spline or no spline follower: the helicopter stays where it landed.");
    }
    if (game) {
        // The view changes even when no route was found, so the ending looks on at a helicopter
        // that stays put.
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
    // Stands outside the checks above, so the end event goes out even without a route or a monster
    // group. Hiding the helicopter first stops the routine and with it the event.
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel1));
}

}  // namespace ZorSpace

namespace ZorSpace {

bool PlaneEntity::LevelHasBoxes(int level) {
    const DRLevelRade* row = RadeRow(level);
    if (!row)
        return false;
    for (int i = 0; i < row->RadeIdCount(); ++i) {
        // An id of 0 marks an empty slot: ids 0, 7, 0 make a level with a desk, while 0, 0, 0 do
        // not.
        if (row->GetRadeIdAt(i) != 0)
            return true;
    }
    return false;
}

void PlaneEntity::InitPanel() {
    // An empty list keeps the lanes from shooting until the first desk result is in.
    m_Desk.BulletSpeed.clear();
    const std::string& model = EntityAssetName();
    RootPlanel = ModelNode::Find(transform(), model, "Desk", "the level is played without the weapon desk");
    if (!RootPlanel)
        return;
    Gun1 = ModelNode::Find(*RootPlanel, model, "Gun1", "the desk shows no normal display gun");
    Gun2 = ModelNode::Find(*RootPlanel, model, "Gun2", "the desk shows no big display gun");
    m_Desk.Grids = ModelNode::Find(*RootPlanel, model, "Grids", "no box snaps onto the desk");
    // The grid is prepared before the boxes that are to snap onto it.
    InitGrids();
    InitBoxDrag();
    _bulletAnim = true;
    Game* game = Game::Existing();
    if (game) {
        // The desk starts with nothing placed, so nothing may carry over into Game from an earlier
        // one.
        game->GunAddFireCount = 0;
        game->RadeArr.clear();
    }
    ChangeGun(false);
    const auto* guns = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DRGun>() : nullptr;
    const DRGun* row = guns ? guns->GetDataRow(kDeskGunRow) : nullptr;
    // Without the table or its row the desk works with 0.
    m_Desk._DatableCount = row ? row->FireCd() : 0;
    // Switched on last, once the boxes and the display gun are set up.
    RootPlanel->gameObject().SetActive(true);
    m_PanelStarted = true;
}

void PlaneEntity::InitGrids() {
    m_Desk.InitGrids();
}

void PlaneEntity::InitBoxDrag() {
    engine::Transform* slots =
        RootPlanel ? ModelNode::Find(*RootPlanel, EntityAssetName(), "DeskPoint", "the desk offers no boxes")
                   : nullptr;
    Game* game = Game::Existing();
    const DRLevelRade* row = game ? RadeRow(game->CurLevelNumber) : nullptr;
    if (!slots || !row)
        return;
    // Counts the boxes shown, while i counts the slots. Ids 0, 7, 9 put box 7 on slot 1 with index
    // 0 and box 9 on slot 2 with index 1.
    int index = 0;
    for (int i = 0; i < row->RadeIdCount(); ++i) {
        const int boxId = row->GetRadeIdAt(i);
        if (boxId == 0)
            continue;
        // A row may list more ids than the model has slots. Such a box is reported and left out,
        // and takes no index.
        if (i >= slots->childCount()) {
            framework::Log::Warning("\"DeskPoint\" has no slot {} for box {}.", i, boxId);
            continue;
        }
        EntityExtension::ShowBoxRade(
            GameEntry::Entity, EntityDataFactory::BoxDragEntityData(boxId, this, index, slots->GetChild(i)));
        ++index;
    }
}

void PlaneEntity::AddBoxDragEntity(BoxDragEntity* box) {
    m_Desk.m_CacheBox.push_back(box);
}

bool PlaneEntity::CheckMagneticAttraction(BoxDragEntity& box, engine::Vec3& pos) {
    return m_Desk.CheckMagneticAttraction(box, pos);
}

void PlaneEntity::CaculateGridSpeed() {
    m_Desk.CaculateGridSpeed();
}

void PlaneEntity::OnDeskSpeed() {
    // The event carries the speed itself; the fields in Game are written only after it has been
    // fired.
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GunGameSpeedEvent>(m_Desk.GunSpeed));
    if (Game* game = Game::Existing()) {
        // The values replace the earlier ones instead of adding to them, so moving boxes back and
        // forth does not pile up fire count or modules.
        game->GunAddFireCount = m_Desk.AddFireCount;
        game->RadeArr = m_Desk.RadeArr;
    }
    _bulletAnim = true;
    // The big gun appears only while the desk reports that all is placed.
    ChangeGun(m_Desk.AllPlaced);
}

void PlaneEntity::ChangeGun(bool UseBig) {
    if (Gun1)
        Gun1->gameObject().SetActive(!UseBig);
    if (Gun2)
        Gun2->gameObject().SetActive(UseBig);
    if (!UseBig || !Gun2)
        return;
    // The tween is kept after it ends, so one tween is restarted and two punches never scale the
    // gun at once. KillAll in OnHide ends it for good, and then a new one is made.
    if (m_CahcedTweener2.IsActive()) {
        m_CahcedTweener2.Restart(true);
    } else {
        m_CahcedTweener2 = tween::PunchScale(*Gun2, engine::Vec3(0.4f), 0.2f, 1, 1.0f);
        m_CahcedTweener2.SetAutoKill(false);
    }
    ShowSuccessGunFbx();
}

void PlaneEntity::ShowSuccessGunFbx() {
    if (!Gun2)
        return;
    auto effect = std::make_shared<EffectData>(ContentNames::kDeskGunSuccessEffect);
    effect->SetPosition(Gun2->position());
    effect->SetRotation(engine::math::Euler(-90.0f, 0.0f, 0.0f));
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(effect));
}

void PlaneEntity::ShowDeskBullet(const engine::Vec3& at) {
    auto data = std::make_shared<BulletEntityData>(kDeskBulletId);
    data->SetPosition(at);
    if (Gun1)
        data->SetRotation(Gun1->rotation());
    // At speed 2 a short bullet that flies 3 units is under way for about 1.5 s.
    data->SetMoveSpeed(kDeskBulletSpeed);
    EntityExtension::ShowAnimBullet(GameEntry::Entity, std::move(data));
}

void PlaneEntity::BulletAnim(float dt) {
    if (!_bulletAnim || !m_Desk.Grids)
        return;
    const engine::Vec3 origin = m_Desk.Grids->position() - engine::Vec3(0.1f, 0.0f, 0.0f);
    // Lanes lie side by side along the world's Z axis, each ConstSize wide.
    const engine::Vec3 lane(0.0f, 0.0f, m_Desk.ConstSize);
    MainGunSpeed -= dt;
    if (MainGunSpeed <= 0.0f) {
        // Half a lane is added to reach the middle, so 3.5 is the centre of the lane with index 3.
        // This shot repeats every 0.5 s whatever lies on the desk.
        ShowDeskBullet(origin - 3.5f * lane);
        MainGunSpeed = 0.5f;
    }
    if (m_Desk.BulletSpeed.empty())
        return;
    // A list that is not empty must have an entry for every lane, since the loop reads them all.
    for (int c = 0; c < WeaponDesk::kLanes; ++c) {
        m_Desk.BulletTimer[c] -= dt;
        if (m_Desk.BulletTimer[c] > 0.0f)
            continue;
        // The second value is the lane's shots per second: 4 gives a wait of 0.25 s.
        const int n = m_Desk.BulletSpeed[c][1];
        // With a lane width of 0.2, lane 0 shoots from 0.1 and lane 2 from 0.5 off the origin
        // along negative Z.
        if (n != 0)
            ShowDeskBullet(origin - (static_cast<float>(c) + 0.5f) * lane);
        // An empty lane waits for ever (until the next computation).
        m_Desk.BulletTimer[c] =
            n != 0 ? 1.0f / static_cast<float>(n) : std::numeric_limits<float>::infinity();
    }
}

engine::Routine PlaneEntity::ShowDeskView() {
    // The survivor group frames itself when it is shown; the desk view goes over that.
    co_await engine::WaitUntil([] {
        Game* g = Game::Existing();
        // A game that has gone ends the wait as well, or the routine would never finish.
        return !g || g->NpcRoot.Get() != nullptr;
    });
    // One more frame lets the survivor group's own framing happen first.
    co_await engine::NextFrame{};
    Game* game = Game::Existing();
    Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr;
    engine::GameObject* view = world().Find(kDeskViewNode);
    CustomViewPort* params = view ? view->GetComponent<CustomViewPort>() : nullptr;
    // A rig is found only through a game, so testing the rig first makes the read of GameStart
    // valid. If play began during the wait, the camera is left alone.
    if (!rig || !params || !RootPlanel || game->GameStart)
        co_return;
    // Saved before the target changes, so the restore brings back the old target too. A filled
    // m_DeskView also marks the desk view as active.
    m_DeskView = rig->SaveState();
    rig->Target = TransformRef(RootPlanel);
    // Framed with the free view port's parameters, but not as a requested view port: the opening finds
    // the rig's view port where the level left it.
    params->Apply(*rig);
}

void PlaneEntity::RestoreCamera() {
    if (!m_DeskView)
        return;
    Game* game = Game::Existing();
    if (Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr)
        rig->RestoreState(*m_DeskView);
    // Emptied even when no rig was found, so the state is applied at most once and a second call
    // does nothing.
    m_DeskView.reset();
}

}  // namespace ZorSpace
