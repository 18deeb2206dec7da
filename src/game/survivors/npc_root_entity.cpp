/*
 * Keeps the list of living survivors and moves their group along the road. Survivors are only
 * requested here; each one joins the list itself when shown and leaves it when it dies, and the
 * list running empty fails the level. OnUpdate copies the monsters' speed to the spline follower.
 * NpcLive ends the ride: it sets the flag that makes survivors ignore contacts, then a routine
 * sends them to the plane one by one.
 */
#include "game/survivors/npc_root_entity.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "framework/config_manager.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/data/config_value.h"
#include "game/data/content_names.h"
#include "game/data/level_scene_reader.h"
#include "game/entity/entity_extension.h"
#include "game/entity/npc_entity_data.h"
#include "game/flow/game.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/road_pace.h"
#include "game/flow/success_game_event.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"

namespace ZorSpace {
namespace {

void TraceSurvivors(const char* op, int left) {
    engine::Trace::Write("survivor", {{"op", op}, {"left", left}});
}

}  // namespace

void NpcRootEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Data = std::dynamic_pointer_cast<NpcRootEntityData>(userData);
    SetUpFollower();
    // These three flags each guard something done once per level, so a group shown again has to
    // start with them cleared.
    m_Survival = false;
    m_Cheered = false;
    m_WarnedRoadEnd = false;
    Game* game = Game::Instance();
    // Registered before the survivors are requested, so code that runs as they appear can already
    // find the group through the game.
    if (game)
        game->NpcRoot = engine::Ref<NpcRootEntity>(this);
    ShowStartNpcs();
    if (game) {
        if (Camerafollow* cam = game->Camerafollow.Get()) {
            cam->Target = TransformRef(&transform());
            cam->SetViewPort(ViewPort::StartNpcView1);
        }
    }
}

spline::SplineFollower* NpcRootEntity::Follower() const {
    return m_SplineFollower.Get();
}

void NpcRootEntity::SetUpFollower() {
    auto* follower = gameObject()->GetComponent<spline::SplineFollower>();
    // An existing follower is used again, so a second show does not add another to the same
    // object.
    if (!follower)
        follower = gameObject()->AddComponent<spline::SplineFollower>();
    m_SplineFollower = engine::Ref<spline::SplineFollower>(follower);
    Game* game = Game::Existing();
    spline::Spline* road = game && game->LevelSceneReader ? game->LevelSceneReader->NpcPath.Get() : nullptr;
    if (!road || !follower) {
        framework::Log::Warning(
            "The survivor group has no road spline (\"NpcPath\") or no spline follower: it stays where it "
            "is.");
        if (follower)
            follower->SetSpeed(0.0f);
        return;
    }
    follower->SetSpline(road);
    // Clamp holds the group at the end of the road, the resting place that
    // WarnAtRoadEndWithoutTrigger looks for.
    follower->SetWrapMode(spline::WrapMode::Clamp);
    // The group stands still until OnUpdate finds a monster group to take a speed from.
    follower->SetSpeed(0.0f);
    // The unit is chosen before the position, so that the 1.0 below is read in world units.
    follower->SetPositionUnits(spline::PositionUnits::WorldUnits);
    follower->SetPosition(1.0f);
}

void NpcRootEntity::ShowStartNpcs() {
    // Only AddNpc fills the list, so survivors of an earlier show must be dropped here or they
    // would still count as living.
    m_Npcs.clear();
    const int count = ConfigValue::Int("Game.NPCStart", 0);
    // Starting with no one does not fail the level: that happens only when a survivor leaves or
    // DeathNpc finds nobody.
    if (count <= 0)
        return;
    engine::Transform& self = transform();
    if (self.childCount() == 0) {
        framework::Log::Warning(
            "The survivor group has no markers for {} starting survivors: they all stand at the group's own "
            "place.",
            count);
    } else if (count > self.childCount()) {
        framework::Log::Warning(
            "The survivor group has {} markers for {} starting survivors: the rest stand "
            "at its last marker.",
            self.childCount(), count);
    }
    for (int index = 0; index < count; ++index) {
        engine::Vec3 offset(0.0f);
        // The index stops at the last marker: five survivors on three markers use 0, 1, 2, 2, 2.
        if (self.childCount() > 0)
            offset = self.GetChild(std::min(index, self.childCount() - 1))->localPosition();
        auto data = std::make_shared<NpcEntityData>(ContentNames::kSurvivorEntity);
        data->SetPosition(self.position() + offset);
        data->SetRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
        // Must be set before the show: the survivor reads it there to join the crowd and to work
        // out its place in it.
        data->Root = engine::Ref<NpcRootEntity>(this);
        data->IsRun = false;
        EntityExtension::ShowNpc(GameEntry::Entity, std::move(data));
    }
}

void NpcRootEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (engine::Input::GetKeyDown(engine::Key::D))
        DeathNpc(engine::Vec3(0.0f));
    Game* game = Game::Existing();
    MonsterRootEntity* monsters = game ? game->MonsterRoot.Get() : nullptr;
    // Written on every update, so it replaces a speed set elsewhere; with no monster group the
    // follower keeps its last speed.
    if (monsters && m_SplineFollower)
        m_SplineFollower.Get()->SetSpeed(monsters->MoveSpeed);  // the horde sets the pace
    WarnAtRoadEndWithoutTrigger();
}

void NpcRootEntity::WarnAtRoadEndWithoutTrigger() {
    const spline::SplineFollower* follower = m_SplineFollower.Get();
    if (m_WarnedRoadEnd || m_Survival || !follower || !follower->spline())
        return;
    // The margin allows for rounding near the end: on a road of 100 units, 99.98 is still too
    // early and 99.995 warns.
    if (follower->spline()->Length() - std::abs(follower->position()) > 0.01f)
        return;
    // Set at once, or the warning would repeat on every update while the group stands there.
    m_WarnedRoadEnd = true;
    framework::Log::Warning(
        "The survivor group reached the end of the road without meeting an end trigger (EndComponent): the "
        "level goes on until the horde or the crowd is gone.");
}

void NpcRootEntity::AddNpc(NpcEntity* npc) {
    if (npc)
        m_Npcs.emplace_back(npc);
}

void NpcRootEntity::RemoveNpc(NpcEntity* npc) {
    auto it = std::find(m_Npcs.begin(), m_Npcs.end(), engine::Ref<NpcEntity>(npc));
    // Also keeps a repeated removal from reaching the empty check below and failing the level
    // again.
    if (it == m_Npcs.end())
        return;
    m_Npcs.erase(it);
    if (m_Npcs.empty())
        FailLevel();
}

void NpcRootEntity::FailLevel() {
    Game* game = Game::Existing();
    if (!game)
        return;
    game->FailGame(std::make_shared<GameResultArgs>(false));
    if (MonsterRootEntity* monsters = game->MonsterRoot.Get())
        monsters->StopMove();
}

void NpcRootEntity::DeathNpc(const engine::Vec3& pos) {
    // Drops survivors that no longer exist, as the search below uses each entry without a null
    // check.
    std::erase_if(m_Npcs, [](const engine::Ref<NpcEntity>& npc) { return !npc; });
    if (m_Npcs.empty()) {
        FailLevel();
        return;
    }
    size_t chosen = 0;
    float best = 100.0f;
    for (size_t i = 0; i < m_Npcs.size(); ++i) {
        const float d = glm::distance(pos, m_Npcs[i]->transform().position());
        // A strict comparison keeps the earlier survivor on a tie: distances 120, 40, 40 choose
        // index 1.
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    // Removes the entry from m_Npcs through RemoveNpc, so the index means nothing after this call.
    m_Npcs[chosen]->HideSelf();
}

void NpcRootEntity::DeathAllNPC() {
    while (!m_Npcs.empty()) {
        const size_t before = m_Npcs.size();
        DeathNpc(engine::Vec3(0.0f));
        if (m_Npcs.size() >= before)
            break;  // a survivor that would not die must not hold the loop
    }
    // With the crowd empty this goes straight to FailLevel, which also covers a crowd that was
    // empty from the start.
    DeathNpc(engine::Vec3(0.0f));
}

void NpcRootEntity::SurviveNpc(const engine::Vec3& pos) {
    auto data = std::make_shared<NpcEntityData>(ContentNames::kSurvivorEntity);
    data->SetPosition(pos);
    data->SetRotation(transform().rotation());
    data->Root = engine::Ref<NpcRootEntity>(this);
    // Makes the survivor start in Run with the rescue effect instead of dancing.
    data->IsRun = true;
    EntityExtension::ShowNpc(GameEntry::Entity, std::move(data));
}

void NpcRootEntity::NpcFear() {
    for (const engine::Ref<NpcEntity>& npc : m_Npcs) {
        if (NpcEntity* n = npc.Get())
            n->ChangeState(NpcState::Fear);
    }
}

void NpcRootEntity::SurviveAllNpcInRoad() {
    for (const engine::Ref<NpcEntity>& npc : m_Npcs) {
        if (NpcEntity* n = npc.Get())
            n->PlayAnim(NpcState::Idle);
    }
    Cheer();
}

void NpcRootEntity::Cheer() {
    // Leaves the flag unset when there is no event pool, so a later call can still send the cheer.
    if (m_Cheered || !GameEntry::Event)
        return;
    m_Cheered = true;
    GameEntry::Event->Fire(this, std::make_unique<SuccessGameEvent>());
}

void NpcRootEntity::NpcLive(float time) {
    // One evacuation per level: a second would make every survivor jump again.
    if (m_Survival)
        return;
    // Set before the wait starts, so monsters can no longer kill by touch during the delay.
    m_Survival = true;
    TraceSurvivors("evacuate", NpcCount());
    Cheer();
    StartRoutine(DelayJumpToPlane(time));
}

float NpcRootEntity::EvacuationTotalTime() const {
    // Uses the crowd as it is now: with the defaults, 20 survivors give 3 + 0.2 * 20 = 7 seconds,
    // and each death takes 0.2 off.
    return EvacuationTime + EvacuationTimeInterval * static_cast<float>(m_Npcs.size());
}

void NpcRootEntity::SetStop(bool stop) {
    // Recorded even when there is no follower to hold.
    IsStop = stop;
    spline::SplineFollower* follower = m_SplineFollower.Get();
    if (follower)
        HoldOnRoad(*follower, stop);
}

engine::Routine NpcRootEntity::DelayJumpToPlane(float time) {
    co_await engine::WaitForSeconds(time);
    if (GameEntry::Event) {
        GameEntry::Event->Fire(this, std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel2));
    }
    // Walks by index because the list may change during each wait, which would break an iterator.
    // With the defaults and five survivors, the last one starts 1 s after the panel event and its
    // path ends at 4 s, matching EvacuationTotalTime.
    for (size_t i = 0; i < m_Npcs.size(); ++i) {
        co_await engine::WaitForSeconds(EvacuationTimeInterval);
        // The crowd may have shrunk during the wait, so the index is checked again before use.
        if (i >= m_Npcs.size())
            break;
        if (NpcEntity* npc = m_Npcs[i].Get())
            npc->Live(EvacuationTime);
    }
}

}  // namespace ZorSpace
