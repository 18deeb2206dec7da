/*
 * Looks up a level's nodes by fixed names in the current world, attaches the components they need
 * and keeps references to them for later use. ReadRoad has to run once the scene exists, and
 * GetBossProduceAtIndex depends on the parent node it stored.
 */
#include "game/data/level_scene_reader.h"

#include "game/camera/fllow_camera.h"
#include "game/data/comp_utility.h"
#include "game/data/content_names.h"
#include "game/survivors/npc_survivie_component.h"
#include "game/survivors/npc_survivie_control.h"
#include "game/weapons/building_component.h"
#include "libs/spline/spline.h"

namespace ZorSpace {
namespace {

// Having no current world gives null just as a missing node does, so callers need a single check.
engine::GameObject* FindNode(std::string_view name) {
    engine::World* world = engine::World::Current();
    return world ? world->Find(name) : nullptr;
}

}  // namespace

void LevelSceneReader::Init() {
    NpcPath.Reset();
}

void LevelSceneReader::ReadRoad() {
    CompUtility::AddComponentToSelfChilds<BuildingComponent>(ContentNames::kBuilding);
    CompUtility::AddComponentToSelfChilds<NpcSurvivieComponent>(ContentNames::kNpcSurviveNode);
    NpcSurvivieControl = engine::Ref<ZorSpace::NpcSurvivieControl>(
        CompUtility::AddComponentToSelf<ZorSpace::NpcSurvivieControl>(ContentNames::kNpcSurviveNode));
    CompUtility::AddComponentToSelf<FllowCamera>(ContentNames::kEnv);
    // This reference and the two paths below are assigned only when their node is found; otherwise
    // each keeps the value it had.
    if (engine::GameObject* boss = FindNode(ContentNames::kBossBirthplace))
        BossLife = TransformRef(&boss->transform());
    if (engine::GameObject* road = FindNode(ContentNames::kNpcPath)) {
        NpcPath = engine::Ref<spline::Spline>(road->GetComponentInChildren<spline::Spline>());
    }
    if (engine::GameObject* route = FindNode(ContentNames::kPanelPath)) {
        PanelPath = engine::Ref<spline::Spline>(route->GetComponentInChildren<spline::Spline>());
    }
}

engine::Transform* LevelSceneReader::GetBossProduceAtIndex(int index) const {
    engine::Transform* parent = BossLife.Get();
    if (!parent || parent->childCount() == 0)
        return nullptr;
    // The empty case has already returned, so child 0 exists: with three points, index 2 gives the
    // last, while 3 or -1 gives the first.
    if (index < 0 || index >= parent->childCount())
        index = 0;
    return parent->GetChild(index);
}

}  // namespace ZorSpace
