/*
 * Leads the horde along the road: this anchor follows the level's spline, and the children of
 * "PointRoot" are the places the monsters hunt. Monsters join through AddMonster and leave through
 * MinMonster, and both call Renumber, which hands out places in list order. ShowMonsterAt picks a
 * monster and its birth point from the level and asks for it to be shown. When the last monster
 * leaves a level still being played, MinMonster halts the group, slows the game and starts the
 * routine that reports the win.
 */
#include "game/monsters/monster_root_entity.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "framework/data_table_manager.h"
#include "framework/event_pool.h"
#include "framework/game_speed.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/data/dr_level_config.h"
#include "game/data/level_scene_reader.h"
#include "game/data/model_node.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/monster_entity_data.h"
#include "game/entity/monster_root_entity_data.h"
#include "game/flow/game.h"
#include "game/flow/game_base.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/road_pace.h"
#include "game/game_entry.h"
#include "game/monsters/monster_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/gun_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"

namespace ZorSpace {

void MonsterRootEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    MoveSpeed = 0.0f;
    m_PointRoot = TransformRef(ModelNode::Find(transform(), EntityAssetName(), "PointRoot",
                                               "every monster hunts the group's anchor itself"));
    m_CachedMonster.clear();
    m_WarnedFewPlaces = false;
    m_Data = std::dynamic_pointer_cast<MonsterRootEntityData>(m_EntityData);
    InitSpline();
    if (Game* game = Game::Instance())
        game->MonsterRoot = engine::Ref<MonsterRootEntity>(this);
    LayOutPlaces();
}

spline::SplineFollower* MonsterRootEntity::Follower() const {
    return m_Follower.Get();
}

void MonsterRootEntity::InitSpline() {
    spline::SplineFollower* follower = gameObject()->GetComponent<spline::SplineFollower>();
    if (!follower)
        follower = gameObject()->AddComponent<spline::SplineFollower>();
    m_Follower = engine::Ref<spline::SplineFollower>(follower);
    Game* game = Game::Existing();
    spline::Spline* road = game && game->LevelSceneReader ? game->LevelSceneReader->NpcPath.Get() : nullptr;
    if (!road || !follower) {
        framework::Log::Warning(
            "The monster group has no road spline or no spline follower: it stays where it is.");
        return;
    }
    follower->SetSpline(road);
    follower->SetWrapMode(spline::WrapMode::Clamp);
    follower->SetSpeed(0.0f);
    // World units let OnUpdate compare the position directly with the spline's length.
    follower->SetPositionUnits(spline::PositionUnits::WorldUnits);
    follower->SetPosition(0.0f);
}

void MonsterRootEntity::LayOutPlaces() {
    engine::Transform* points = m_PointRoot.Get();
    if (!points)
        return;
    int row = -1;
    int nextRowStart = 0;
    for (int i = 0; i < points->childCount(); ++i) {
        if (i == nextRowStart) {
            nextRowStart = i + 2;
            ++row;
        }
        // Places stand two to a row, each row further back with a wider random spread. Children 0
        // and 1 are row 0 at z = -3, children 2 and 3 are row 1 between -7 and -6, and children 4
        // and 5 are row 2 between -11 and -9.
        const int k = engine::Random::Range(-4 * row, -3 * row);
        points->GetChild(i)->SetLocalPosition({0.0f, 0.0f, -3.0f + static_cast<float>(k)});
    }
}

// Checks the road's end every frame, so a speed given to the follower there lasts only until the
// next update. On a road of 100 units the anchor halts once it is past 98.
void MonsterRootEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    spline::SplineFollower* follower = m_Follower.Get();
    if (!follower || !follower->spline())
        return;
    // The anchor halts short of the end; MoveSpeed stays, so the survivors run on.
    if (follower->spline()->Length() - std::abs(follower->position()) < 2.0f)
        follower->SetSpeed(0.0f);
}

void MonsterRootEntity::StartMove1() {
    MoveSpeed = kRoadPace;
    if (auto* follower = m_Follower.Get())
        follower->SetSpeed(kRoadPace);
}

void MonsterRootEntity::StartMove2() {
    Game* game = Game::Existing();
    // Without a level configuration the speed is 0 and the group stands still.
    MoveSpeed = game && game->m_dRLevelConfig ? game->m_dRLevelConfig->MoveSpeed() : 0.0f;
    if (auto* follower = m_Follower.Get())
        follower->SetSpeed(MoveSpeed);
}

void MonsterRootEntity::StopMove() {
    MoveSpeed = 0.0f;
    if (auto* follower = m_Follower.Get())
        follower->SetSpeed(0.0f);
}

void MonsterRootEntity::SetStop(bool stop) {
    // Unlike StopMove this leaves MoveSpeed as it is.
    IsStop = stop;
    spline::SplineFollower* follower = m_Follower.Get();
    if (follower)
        HoldOnRoad(*follower, stop);
}

void MonsterRootEntity::ShowFirstGameMonster() {
    ShowFirstMonster();
}

void MonsterRootEntity::ShowFirstMonster() {
    // The flag makes the monster go over to its attack after the start delay; ShowMonster passes
    // false, so its monsters keep running.
    ShowMonsterAt(0, true);
}

// Shows a single monster: the count serves as the index of its birth point and its id, not as a
// number of monsters.
void MonsterRootEntity::ShowMonster(int count) {
    ShowMonsterAt(count, false);
}

void MonsterRootEntity::ShowMonsterAt(int n, bool first) {
    Game* game = Game::Existing();
    if (!game || !game->m_dRLevelConfig) {
        framework::Log::Warning("No level configuration: monster {} is not shown.", n);
        return;
    }
    engine::Transform* birth =
        game->LevelSceneReader ? game->LevelSceneReader->GetBossProduceAtIndex(n) : nullptr;
    // Only a warning: the data goes on with a null birth point, and the monster then takes this
    // group's position and rotation.
    if (!birth) {
        framework::Log::Warning(
            "The level has no birth point (\"Boss_birthplace\" with a child): monster {} "
            "is born at the monster group's place.",
            n);
    }
    const int monsterId = game->m_dRLevelConfig->GetMonsterIDAt(n);
    auto data = EntityDataFactory::MonsterEntityData(monsterId, this, birth, first);
    if (!data)
        return;
    EntityExtension::ShowMonster(GameEntry::Entity, std::move(data));
}

engine::Transform* MonsterRootEntity::GetFirstMonsterTranform() const {
    // Looks at the front entry only, so the result is also null when that monster is gone but
    // others remain.
    MonsterEntity* first = m_CachedMonster.empty() ? nullptr : m_CachedMonster.front().Get();
    return first ? &first->transform() : nullptr;
}

std::vector<MonsterEntity*> MonsterRootEntity::CachedMonsters() const {
    std::vector<MonsterEntity*> out;
    for (const auto& ref : m_CachedMonster) {
        if (MonsterEntity* m = ref.Get())
            out.push_back(m);
    }
    return out;
}

void MonsterRootEntity::AddMonster(MonsterEntity* monster) {
    // List order decides the place: a new monster goes to the end and gets the rearmost number.
    m_CachedMonster.emplace_back(monster);
    Renumber();
}

void MonsterRootEntity::MinMonster(MonsterEntity* monster) {
    // Entries whose monster no longer exists go too, so that they cannot keep the list from
    // becoming empty and hold up the win.
    std::erase_if(m_CachedMonster,
                  [monster](const engine::Ref<MonsterEntity>& r) { return !r.Get() || r.Get() == monster; });
    // Those behind the dead monster move up: when number 0 dies, number 1 takes its place and
    // becomes 0.
    Renumber();
    if (!m_CachedMonster.empty())
        return;
    Game* game = Game::Existing();
    // The last kill wins only a level still being played: one already won at the end of the road
    // (or lost) keeps its own ending, without a second win in slow motion over it.
    if (game && game->CurrentGame && game->CurrentGame->GameOver())
        return;
    if (game) {
        if (MonsterRootEntity* root = game->MonsterRoot.Get())
            root->StopMove();
        if (NpcRootEntity* npcs = game->NpcRoot.Get())
            npcs->SurviveAllNpcInRoad();
        if (auto* camera = game->Camerafollow.Get())
            camera->SetViewPort(ViewPort::SurviveView);
    }
    if (GameEntry::Base)
        GameEntry::Base->SetSpeed(0.3f);
    StartRoutine(DelayShowGameOver());
}

void MonsterRootEntity::Renumber() {
    engine::Transform* points = m_PointRoot.Get();
    const int places = points ? points->childCount() : 0;
    // Warns once per show, as OnShow clears the flag, and only when a monster needs a place.
    if (points && places == 0 && !m_WarnedFewPlaces && !m_CachedMonster.empty()) {
        m_WarnedFewPlaces = true;
        framework::Log::Warning(
            "\"PointRoot\" has no places: every monster hunts the group's anchor itself.");
    }
    int index = 0;
    for (const auto& ref : m_CachedMonster) {
        MonsterEntity* m = ref.Get();
        // A vanished monster uses up no index, so the numbers of the living have no gaps.
        if (!m)
            continue;
        // Without places the anchor is the target, so the horde still follows the road.
        engine::Transform* place = &transform();
        if (places > 0) {
            if (index >= places && !m_WarnedFewPlaces) {
                m_WarnedFewPlaces = true;
                framework::Log::Warning(
                    "The monster group has {} places for {} monsters: the extra monsters share the last "
                    "place.",
                    places, index + 1);
            }
            // With 2 places, the monsters numbered 1, 2 and 3 all get place 1.
            place = points->GetChild(std::min(index, places - 1));
        }
        m->CahcedIndex = index;
        m->SetTarget(place);
        ++index;
    }
}

engine::Routine MonsterRootEntity::DelayShowGameOver() {
    co_await engine::WaitForSeconds(0.5f);
    // Looked up after the wait, not before it, since the game may have gone in the meantime.
    if (Game* game = Game::Existing()) {
        game->SuccessGame(std::make_shared<GameResultArgs>(true));
        if (GunEntity* gun = game->GunEntity.Get())
            gun->HideSelf();
    }
    co_await engine::WaitForSeconds(0.5f);
    // Fired half a second after the win is reported, so listeners find the result already set.
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel1));
}

}  // namespace ZorSpace
