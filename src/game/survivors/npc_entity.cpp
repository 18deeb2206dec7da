/*
 * Drives one survivor from show to rescue or death. OnShow joins it to its group and builds fresh
 * states; after that ChangeState is the one place that sets the state, the clip and the state
 * machine together. A death runs from HideSelf, which leaves the group, through the Death state to
 * HideSelfNow, which swaps the survivor for a corpse. A rescue runs through Live, which attaches
 * it to the plane and moves it along a local path.
 */
#include "game/survivors/npc_entity.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/trace.h"
#include "engine/physics/collider.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "game/data/content_names.h"
#include "game/data/math_utility.h"
#include "game/entity/death_npc_entity_data.h"
#include "game/entity/effect_data.h"
#include "game/entity/entity_extension.h"
#include "game/flow/game.h"
#include "game/flow/npc_survival_event.h"
#include "game/game_entry.h"
#include "game/survivors/npc_death_state.h"
#include "game/survivors/npc_fear_state.h"
#include "game/survivors/npc_hang_out.h"
#include "game/survivors/npc_idle_state.h"
#include "game/survivors/npc_jump_state.h"
#include "game/survivors/npc_root_entity.h"
#include "game/survivors/npc_run_state.h"
#include "game/weapons/plane_entity.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {
namespace {

constexpr const char* kMonsterLayer = "Monster";

}  // namespace

NpcRootEntity* NpcEntity::Root() const {
    return m_Data ? m_Data->Root.Get() : nullptr;
}

void NpcEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    // User data of another type gives null here; the survivor then has no group and starts idle.
    m_Data = std::dynamic_pointer_cast<NpcEntityData>(userData);
    NpcRootEntity* root = Root();
    // Needs m_Data to be set already, since Root reads the group from it.
    if (root)
        root->AddNpc(this);
    // A pooled survivor starts as a new one: in no state yet, and with states that keep nothing of its
    // last life (the run's first change of pace comes after its first interval, not its last one).
    m_State = NpcState::None;
    m_StateMachine = std::make_unique<FSMMachine>();
    m_StateMachine->AddState(static_cast<int>(NpcState::Idle), std::make_unique<NpcIdleState>(this));
    m_StateMachine->AddState(static_cast<int>(NpcState::Run), std::make_unique<NpcRunState>(this));
    m_StateMachine->AddState(static_cast<int>(NpcState::Jump), std::make_unique<NpcJumpState>(this));
    m_StateMachine->AddState(static_cast<int>(NpcState::Fear), std::make_unique<NpcFearState>(this));
    m_StateMachine->AddState(static_cast<int>(NpcState::Death), std::make_unique<NpcDeathState>(this));
    m_StateMachine->AddState(static_cast<int>(NpcState::HangOut), std::make_unique<NpcHangOut>(this));
    const bool run = m_Data && m_Data->IsRun;
    // The state is None at this point, so the repeat check in ChangeState cannot swallow this
    // first switch.
    ChangeState(run ? NpcState::Run : NpcState::Idle);
    // Keeps the place where the survivor was shown: with the group at z 10 and the survivor at z 7
    // this holds 3, and once the group is at z 20 the survivor's place is z 17.
    MoveDir = root ? root->transform().position() - transform().position() : engine::Vec3(0.0f);
    if (run)
        ShowSurvivalFbx();
    else
        PlayAnim(NpcState::Idle);
}

void NpcEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    // A pooled survivor must not carry its jump path into its next show.
    tween::KillTweensOf(transform());
    Entity::OnHide(isShutdown, userData);
}

void NpcEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (m_StateMachine)
        m_StateMachine->OnStay(elapseSeconds);
}

void NpcEntity::OnTriggerEnter(engine::Collider& other) {
    NpcRootEntity* root = Root();
    if (root && root->m_Survival)
        return;
    // Only monster parts kill: the road, buildings, the crowd and the level's triggers do not.
    if (other.gameObject()->layer() != engine::Layers::NameToLayer(kMonsterLayer))
        return;
    HideSelf();
    tween::PauseTweensOf(transform());
}

void NpcEntity::ChangeState(NpcState state) {
    // Asking again for the current state must not restart it: Fear, for one, draws a new duration
    // each time it is entered.
    if (state == m_State)
        return;
    // Set before the machine switches, so code run by the switch already reads the new state.
    m_State = state;
    PlayAnim(state);
    if (m_StateMachine)
        m_StateMachine->SetFsmState(static_cast<int>(state));
}

// Touches only the animator, never m_State, so a caller can make a survivor dance while its
// current state goes on running.
void NpcEntity::PlayAnim(NpcState state) {
    switch (state) {
        case NpcState::Jump:
            CrossFadeAni(ContentNames::kSurvivorJump, 0.1f);
            break;
        case NpcState::Run:
            // An even chance between two run clips keeps the crowd from moving in step.
            CrossFadeAni(MathUtility::Random(0.0f, 1.0f) > 0.5f ? ContentNames::kSurvivorRun
                                                                : ContentNames::kSurvivorRunOther,
                         0.2f);
            break;
        case NpcState::Idle:
            CrossFadeAni(ContentNames::kSurvivorDance, 0.1f);
            break;
        // Fear picks its own clip on entry, so nothing may be played over it from here.
        default:
            break;
    }
}

void NpcEntity::CrossFadeAni(std::string_view name, float t) {
    if (engine::Animator* animator = CachedAnimator())
        animator->CrossFade(name, t);
}

void NpcEntity::HideSelf() {
    // A survivor dies once: a second hit must not write another trace or leave another corpse.
    if (m_State == NpcState::Death)
        return;
    NpcRootEntity* root = Root();
    // Leaves the group before the trace is written, so "left" no longer counts this survivor: the
    // first death in a crowd of three reports 2.
    if (root)
        root->RemoveNpc(this);
    const engine::Vec3 at = transform().position();
    engine::Trace::Write("survivor", {{"op", "death"},
                                      {"id", Id()},
                                      {"left", root ? root->NpcCount() : 0},
                                      {"position", {at.x, at.y, at.z}}});
    // Entering Death calls HideSelfNow, so the survivor is already being hidden when this returns.
    ChangeState(NpcState::Death);
}

void NpcEntity::HideSelfNow() {
    // Copied before the hide, so the corpse lies where the survivor stood whatever hiding does to
    // the transform.
    const engine::Vec3 position = transform().position();
    const engine::Quat rotation = transform().rotation();
    // The corpse and the effect follow even if the manager no longer holds this entity.
    if (GameEntry::Entity && GameEntry::Entity->HasEntity(Id()))
        EntityExtension::HideEntity(GameEntry::Entity, this);
    ShowDeathFbx();
    auto corpse = std::make_shared<DeathNpcEntityData>(ContentNames::kCorpseEntity);
    corpse->SetPosition(position);
    corpse->SetRotation(rotation);
    EntityExtension::ShowDeathNpc(GameEntry::Entity, std::move(corpse));
}

void NpcEntity::Live(float moveTime) {
    if (m_State == NpcState::Death)
        return;
    // Comes before the path starts, so the jump clip and the Jump state's own countdown run from
    // the same moment.
    ChangeState(NpcState::Jump);
    // One shift in x and one in z, added to all three points, keep the path's shape but spread the
    // landings: x ends between -0.442 and 0.258, z between -0.494 and 0.406.
    const float a = MathUtility::Random(-0.35f, 0.35f);
    const float b = MathUtility::Random(-0.45f, 0.45f);
    Game* game = Game::Existing();
    PlaneEntity* plane = game ? game->PlaneEntity.Get() : nullptr;
    // The points below are local to the plane, so the path may start only after the attach has
    // succeeded.
    if (plane && GameEntry::Entity && GameEntry::Entity->AttachEntity(Id(), plane->Id())) {
        std::vector<engine::Vec3> path{
            {-2.1f + a, -1.8f, b}, {-1.45f + a, -0.38f, b}, {-0.092f + a, -0.39f, -0.044f + b}};
        // The path can end after this survivor is gone or hidden, so the callback holds a Ref and
        // checks it instead of using a bare pointer.
        engine::Ref<NpcEntity> self(this);
        tween::PathLocal(transform(), std::move(path), moveTime, tween::PathType::Linear, 10)
            .OnComplete([self] {
                if (NpcEntity* npc = self.Get(); npc && npc->Available())
                    npc->ShowEffectAt(ContentNames::kSurvivorLandEffect, 1.0f, true);
            });
    } else {
        framework::Log::Warning("Survivor {} has no helicopter to jump into.", Id());
    }
    // The effect, the trace and the event follow whether or not a plane took the survivor, so
    // listeners hear of the rescue either way.
    ShowSurvivalFbx();
    engine::Trace::Write("survivor", {{"op", "rescue"}, {"id", Id()}});
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<NpcSurvivalEvent>());
}

void NpcEntity::ShowSurvivalFbx() {
    ShowEffectAt(ContentNames::kSurvivorRescueEffect, 0.1f, true);
}

void NpcEntity::ShowDeathFbx() {
    // Does not follow: HideSelfNow has asked for the survivor to be hidden by now, and the effect
    // belongs where it died.
    ShowEffectAt(ContentNames::kSurvivorDeathEffect, 0.1f, false);
}

void NpcEntity::ShowEffectAt(int typeId, float raise, bool follow) {
    auto effect = std::make_shared<EffectData>(typeId);
    effect->SetPosition(transform().position() + engine::Vec3(0.0f, raise, 0.0f));
    if (follow)
        effect->SetFollowTarget(&transform());
    EntityExtension::ShowEffect(GameEntry::Entity, std::move(effect));
}

// Draws x and z separately, so with MoveRange at 2 the place lies in a square 4 units wide whose
// corners are about 2.83 from the group. The y of MoveDir stays as it was.
void NpcEntity::ResetMoveRange() {
    MoveTime = static_cast<float>(MathUtility::Random(3, 10));
    MoveDir.x = MathUtility::Random(-MoveRange, MoveRange);
    MoveDir.z = MathUtility::Random(-MoveRange, MoveRange);
}

}  // namespace ZorSpace
