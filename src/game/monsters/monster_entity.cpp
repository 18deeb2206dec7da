/*
 * Runs one monster from show to hide. OnShow takes the spawn data, joins the group, which hands
 * out the place to hunt, gathers the body parts and enters Run; OnUpdate then drives the state
 * machine and the parts. Damage arrives through ChangeHp, which may end in CheckIsDeath or knock
 * off a part and stun the monster. Apart from the reset in OnShow, states change through
 * ChangeState, which keeps clip, playback speed and state machine in step. The object can be shown
 * again after a hide, so OnShow resets what an earlier life left behind.
 */
#include "game/monsters/monster_entity.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "engine/render/mesh_renderer.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "game/data/content_names.h"
#include "game/data/model_node.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_extension.h"
#include "game/entity/monster_entity_data.h"
#include "game/flow/game.h"
#include "game/flow/game_boss_hp_event.h"
#include "game/game_entry.h"
#include "game/monsters/monster_attrack.h"
#include "game/monsters/monster_attrack_cool.h"
#include "game/monsters/monster_body.h"
#include "game/monsters/monster_idle_state.h"
#include "game/monsters/monster_root_entity.h"
#include "game/monsters/monster_run_state.h"
#include "game/monsters/monster_sprint.h"
#include "game/monsters/monster_vertigo.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

namespace {

// What ChangeRunAni hands to the animator for one state: the clip to cross-fade to, the fade
// passed with it and the playback speed.
struct StateAnimation {
    const char* clip;
    float fade;
    float speed;
};

StateAnimation AnimationOf(MonsterState state) {
    switch (state) {
        case MonsterState::Idle:
            return {"Ani_Monster_Idle", 0.1f, 1.0f};
        case MonsterState::Run:
            return {"Ani_Monster_walk", 0.5f, 1.0f};
        case MonsterState::Attrack:
            return {"Ani_Monster_Attack", 0.1f, 1.0f};
        case MonsterState::AttrackCool:
            // Cool-down shares the walk clip with Run but plays it at half speed.
            return {"Ani_Monster_walk", 0.5f, 0.5f};
        case MonsterState::Vertigo:
            return {"Ani_Monster_Dizzy", 0.1f, 1.0f};
        case MonsterState::Sprint:
            return {"Ani_Monster_Collide", 0.1f, 1.0f};
        case MonsterState::None:
            break;
    }
    // None has no clip: CrossFadeAni skips the empty name, so the last clip stays and only its
    // speed drops to 0.
    return {"", 0.0f, 0.0f};
}

void ShowEffectAt(int typeId, const engine::Vec3& position, const engine::Quat& rotation, float keepTime) {
    auto data = std::make_shared<EffectData>(typeId);
    data->SetPosition(position);
    data->SetRotation(rotation);
    data->SetKeepTime(keepTime);
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(data));
}

}  // namespace

MonsterRootEntity* MonsterEntity::Root() const {
    return m_Data ? m_Data->Root.Get() : nullptr;
}

void MonsterEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Data = std::dynamic_pointer_cast<MonsterEntityData>(m_EntityData);
    if (!m_Data) {
        framework::Log::Error("Monster data is invalid.");
        return;
    }
    InitMonster();
    // ChangeState ignores a request for the current state, so a Run still recorded from an earlier
    // life would keep the state machine from entering it.
    m_CurMonsterState = MonsterState::None;
    InitStateMachine();
    ChangeState(MonsterState::Run);
    ProduceFbx();
    // Needs the target that AddMonster assigned during InitMonster, so it cannot move ahead of
    // that call. OnHide makes the opposite shift.
    RefreshTargetPosByMonster();
}

void MonsterEntity::InitMonster() {
    Death = false;
    m_PlugDeath = false;
    _FirstSharke = true;
    m_AttrackTransform = TransformRef(ModelNode::Find(transform(), EntityAssetName(), "AttrackPos",
                                                      "its attack effect is shown at its feet"));
    if (!CachedAnimator())
        framework::Log::Warning("{} has no Animator: the monster moves without animation.",
                                EntityAssetName());
    // Joining makes the group renumber its monsters, which gives this one its target.
    if (MonsterRootEntity* root = Root())
        root->AddMonster(this);
    Hp = m_Data->Hp;
    // Without a birth point the monster is born at its group's anchor, not wherever its pooled object
    // last stood.
    engine::Transform* birth = m_Data->LifeTarget.Get();
    MonsterRootEntity* root = Root();
    if (!birth && root)
        birth = &root->transform();
    if (birth) {
        // Only x and z come from the birth point; the height is set to 0.
        engine::Vec3 p = birth->position();
        transform().SetPositionAndRotation({p.x, 0.0f, p.z}, birth->rotation());
    }
    CollectBodies();
    StartRoutine(DelayShowBall());
    TraceHp();
}

void MonsterEntity::CollectBodies() {
    // Parts that broke off in an earlier life come home first, so the monster shows whole.
    for (const auto& ref : m_AllBodies) {
        if (MonsterBody* body = ref.Get())
            body->ReturnToMonster();
    }
    // Init lets each dynamic part add itself to m_CachedDynamic through PushDynamicBody, so both
    // lists must be empty before the parts are set up again, or a part would be listed twice.
    m_CachedBody.clear();
    m_CachedDynamic.clear();
    for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->enabled())
            continue;
        engine::GameObject& part = *renderer->gameObject();
        MonsterBody* body = part.GetComponent<MonsterBody>();
        if (!body) {
            body = part.AddComponent<MonsterBody>();
            // Recorded only when the component is added, so a part found again on a later show is
            // not listed a second time.
            m_AllBodies.emplace_back(body);
        }
        body->Init(this);
        m_CachedBody.push_back(body);
    }
    // Spreads the hit point ratios at which dynamic parts fall off. Three parts give a step of 1 /
    // 3.6, about 0.278, and thresholds of about 0.28, 0.56 and 0.83. The extra 0.6 keeps the last
    // threshold below 1, so an unhurt monster loses nothing. With no dynamic parts the step goes
    // unused.
    const float step = 1.0f / (static_cast<float>(m_CachedDynamic.size()) + 0.6f);
    for (size_t i = 0; i < m_CachedDynamic.size(); ++i)
        m_CachedDynamic[i]->m_DynamicFallRatio = step * static_cast<float>(i + 1);
}

void MonsterEntity::InitStateMachine() {
    // The states hold a pointer to this monster, so the machine built on the first show serves the
    // later ones too.
    if (m_StateMachine)
        return;
    m_StateMachine = std::make_unique<FSMMachine>();
    m_StateMachine->AddState(static_cast<int>(MonsterState::Idle), std::make_unique<MonsterIdleState>(this));
    m_StateMachine->AddState(static_cast<int>(MonsterState::Run), std::make_unique<MonsterRunState>(this));
    m_StateMachine->AddState(static_cast<int>(MonsterState::Attrack), std::make_unique<MonsterAttrack>(this));
    m_StateMachine->AddState(static_cast<int>(MonsterState::AttrackCool),
                             std::make_unique<MonsterAttrackCool>(this));
    m_StateMachine->AddState(static_cast<int>(MonsterState::Vertigo), std::make_unique<MonsterVertigo>(this));
    m_StateMachine->AddState(static_cast<int>(MonsterState::Sprint), std::make_unique<MonsterSprint>(this));
}

engine::Routine MonsterEntity::DelayShowBall() {
    if (engine::Transform* birth = m_Data->LifeTarget.Get())
        birth->gameObject().SetActive(false);
    co_await engine::WaitForSeconds(1.2f);
    // The first monster goes from running to its attack here. For the others this changes nothing
    // if they are still in Run.
    ChangeState(m_Data->FirstMonster ? MonsterState::Attrack : MonsterState::Run);
}

void MonsterEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!m_Data || Death)
        return;
    if (m_StateMachine)
        m_StateMachine->OnStay(elapseSeconds);
    // A part's update only times its damage display, so none leaves the list meanwhile.
    for (MonsterBody* body : m_CachedBody)
        body->OnUpdate(elapseSeconds, realElapseSeconds);

    using engine::Input;
    using engine::Key;
    // P kills the monster, F sets m_PlugDeath and starts a Sprint, and G stuns it for as long as
    // losing a part would.
    if (Input::GetKeyDown(Key::P)) {
        Hp = 0;
        TraceHp();
        CheckIsDeath();
        // The monster is dead and its hide has been requested, so the other keys must not change
        // its state any more.
        return;
    }
    if (Input::GetKeyDown(Key::F)) {
        m_PlugDeath = true;
        ChangeState(MonsterState::Sprint);
    }
    if (Input::GetKeyDown(Key::G)) {
        m_VertigoTime = m_Data->PursuitTime2;
        ChangeState(MonsterState::Vertigo);
    }
}

void MonsterEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    ReSetTargetPosByMonster();
    // The machine leaves its state now, while nobody sees it, so that the next show only enters Run.
    ChangeState(MonsterState::None);
    // At shutdown nothing is left to see the debris.
    for (const auto& ref : m_AllBodies) {
        if (MonsterBody* body = ref.Get())
            body->ReturnToMonster(!isShutdown);
    }
}

void MonsterEntity::ChangeState(MonsterState _state) {
    if (_state == m_CurMonsterState)
        return;
    m_CurMonsterState = _state;
    // Reads m_CurMonsterState, so that is set first. It runs before the state machine so that a
    // playback speed chosen by the entered state, as through RefreshMoveSpeed, is not overwritten
    // by the default one.
    ChangeRunAni();
    if (m_StateMachine)
        m_StateMachine->SetFsmState(static_cast<int>(_state));
}

void MonsterEntity::ChangeRunAni() {
    StateAnimation a = AnimationOf(m_CurMonsterState);
    CrossFadeAni(a.clip, a.fade);
    RefreshAnimtorMoveSpeed(a.speed);
}

void MonsterEntity::CrossFadeAni(const char* name, float t) {
    if (!name || !*name)
        return;
    if (engine::Animator* animator = CachedAnimator())
        animator->CrossFade(name, t);
}

void MonsterEntity::RefreshAnimtorMoveSpeed(float _Speed) {
    if (engine::Animator* animator = CachedAnimator())
        animator->SetSpeed(_Speed);
}

float MonsterEntity::DistanceWithTarget() const {
    engine::Transform* target = m_Target.Get();
    // A result of 0 can therefore also mean that there is no target.
    if (!target)
        return 0.0f;
    return glm::distance(target->position(), transform().position());
}

void MonsterEntity::RefreshMoveSpeed(float _time) {
    engine::Transform* target = m_Target.Get();
    if (!target)
        return;
    float d = DistanceWithTarget();
    // The time must not be zero. The speed is fixed from the distance at this moment, so callers
    // have to call again to follow a place that moves.
    MoveSpeed = d / _time;
    // Closer than half a unit counts as arrived. The zero direction also stops the turning, and
    // returning here keeps normalize away from a zero vector.
    if (d < 0.5f) {
        MoveDir = engine::Vec3(0.0f);
        MoveSpeed = 0.0f;
        return;
    }
    RefreshAnimtorMoveSpeed(d / _time);
    // The direction is not normalized again after y is cleared, which keeps the arrival time
    // right. For an offset of (0, 3, 4) and a time of 2, the speed is 2.5 and the direction
    // becomes (0, 0, 0.8): 2 units a second cover the 4 level units in 2 seconds.
    MoveDir = glm::normalize(target->position() - transform().position());
    MoveDir.y = 0.0f;
}

namespace {

// The survivor group a moving monster turns towards, or null when it keeps its turn.
NpcRootEntity* TurnTowards(const engine::Vec3& moveDir) {
    // RefreshMoveSpeed leaves exactly this zero vector on arrival, so a monster that has reached
    // its place keeps its rotation.
    if (moveDir == engine::Vec3(0.0f))
        return nullptr;
    Game* game = Game::Existing();
    return game ? game->NpcRoot.Get() : nullptr;
}

}  // namespace

void MonsterEntity::LookAtTarget() {
    // Each call goes a tenth of the way from the present rotation to the group's, so the turn
    // eases in over many calls.
    if (NpcRootEntity* npcs = TurnTowards(MoveDir))
        transform().SetRotation(
            engine::math::Lerp(transform().rotation(), npcs->transform().rotation(), 0.1f));
}

void MonsterEntity::MoveAndLookAtTarget(float dt) {
    // A new position leaves the rotation as it is, so the turn is read before the move: reading it
    // after would recompute the monster's matrix for nothing. Both are then set as one change.
    engine::Transform& t = transform();
    const engine::Vec3 position = t.position() + MoveDir * dt * MoveSpeed;
    if (NpcRootEntity* npcs = TurnTowards(MoveDir)) {
        t.SetPositionAndRotation(position,
                                 engine::math::Lerp(t.rotation(), npcs->transform().rotation(), 0.1f));
        return;
    }
    t.SetPosition(position);
}

void MonsterEntity::RefreshTargetPosByMonster() {
    if (engine::Transform* target = m_Target.Get(); target && m_Data)
        target->Translate({0.0f, 0.0f, -m_Data->DelayZ}, engine::Space::Self);
}

void MonsterEntity::ReSetTargetPosByMonster() {
    if (engine::Transform* target = m_Target.Get(); target && m_Data)
        target->Translate({0.0f, 0.0f, m_Data->DelayZ}, engine::Space::Self);
}

void MonsterEntity::RefreshTargetPos() {
    if (engine::Transform* target = m_Target.Get())
        target->Translate({0.0f, 0.0f, -2.0f}, engine::Space::Self);
}

void MonsterEntity::RefreshCachedDis(engine::Transform* _target, int _index) {
    m_Target = TransformRef(_target);
    CahcedIndex = _index;
}

void MonsterEntity::ChangeHp(int _damage) {
    if (Death || !m_Data)
        return;
    Hp += _damage;
    // The casts avoid integer division, which would drop the fraction. Full hit points of 0 give a
    // ratio of 0 instead of a division by zero.
    const float ratio = m_Data->Hp != 0 ? static_cast<float>(Hp) / static_cast<float>(m_Data->Hp) : 0.0f;
    if (_damage != 0)
        TraceHp();
    CheckIsDeath();
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GameBossHpEvent>(ratio));
    // Takes the first part in list order whose threshold has been reached. With thresholds of
    // 0.28, 0.56 and 0.83, a drop to 0.8 knocks off the third part, while a drop straight to 0.5
    // knocks off the second and leaves the third for the next call. After a death the list is
    // empty and nothing happens.
    for (MonsterBody* body : m_CachedDynamic) {
        if (body->m_DynamicFallRatio >= ratio) {
            PopDynamicBody(body);
            m_VertigoTime = m_Data->PursuitTime2;
            ChangeState(MonsterState::Vertigo);
            // PopDynamicBody erases from the list being walked, so the loop must end here. This
            // also limits one call to one part.
            break;
        }
    }
}

void MonsterEntity::CheckIsDeath() {
    if (Hp > 0 || Death)
        return;
    // Walks a copy, so the loop stays valid even if a part's Death leads to a change of
    // m_CachedBody.
    std::vector<MonsterBody*> bodies = m_CachedBody;
    for (MonsterBody* body : bodies)
        body->Death();
    // Every part is gone: none is left to knock off or to update.
    m_CachedBody.clear();
    m_CachedDynamic.clear();
    // Set before the group and the entity system are told, so that from here on ChangeHp,
    // CheckIsDeath and OnUpdate return early and the monster cannot die twice.
    Death = true;
    Hp = 0;
    engine::Trace::Write("monster", {{"op", "death"}, {"id", Id()}, {"type", m_Data ? m_Data->TypeId() : 0}});
    if (MonsterRootEntity* root = Root())
        root->MinMonster(this);
    EntityExtension::HideEntity(GameEntry::Entity, this);
}

void MonsterEntity::PushDynamicBody(MonsterBody* _body) {
    m_CachedDynamic.push_back(_body);
}

void MonsterEntity::PopDynamicBody(MonsterBody* _body) {
    _body->Death();
    std::erase(m_CachedBody, _body);
    std::erase(m_CachedDynamic, _body);
}

void MonsterEntity::ProduceFbx() {
    ShowEffectAt(ContentNames::kMonsterBirthEffect, transform().position(), engine::math::Identity(), 3.0f);
}

void MonsterEntity::AttrackFbx() {
    // A model without the attack node shows the effect at the monster's own position and rotation.
    engine::Transform* at = m_AttrackTransform.Get();
    if (!at)
        at = &transform();
    ShowEffectAt(ContentNames::kMonsterSlamEffect, at->position(), at->rotation(), 10.0f);
}

int MonsterEntity::GetDamageValue() const {
    return m_Data ? m_Data->Damage : 0;
}

void MonsterEntity::DamageFadeBack(bool /*_destroy*/) {}

void MonsterEntity::TraceHp() const {
    // Written on every hit: the members go straight into the line, in the order Write sorts them.
    engine::Trace::WriteFields("monster", {{"full", m_Data ? m_Data->Hp : 0},
                                           {"hp", Hp},
                                           {"id", Id()},
                                           {"op", "hp"},
                                           {"type", m_Data ? m_Data->TypeId() : 0}});
}

}  // namespace ZorSpace
