/*
 * Builds small levels out of named nodes and checks what LevelSceneReader finds in them and which
 * components it adds. For each level Init runs first and drops the road and the survivor spots,
 * then ReadRoad looks the nodes up by name. The panel route and the boss spawn points are treated
 * differently: they stay as they were when a level does not have them.
 */
#include "game/data/level_scene_reader.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/camera/fllow_camera.h"
#include "game/survivors/npc_survivie_component.h"
#include "game/survivors/npc_survivie_control.h"
#include "game/weapons/building_component.h"
#include "libs/spline/spline.h"

namespace ZorSpace {
namespace {

class Reader : public ::testing::Test {
protected:
    // Creates the node in the current level scene, as a root unless a parent is given.
    engine::GameObject* Node(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine.world().CreateObject(name, level);
        if (parent)
            go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // Replaces the level scene and points the member at the new one, so later Node calls build
    // there. Pointers to nodes of the old level must not be used afterwards.
    void NewLevel() {
        if (level)
            engine.world().UnloadScene(*level);
        engine.Frame(0.01f);
        level = &engine.world().CreateScene("Level");
    }

    engine::Engine engine;
    // Initialised from the engine, so it has to be declared after it.
    engine::Scene* level = &engine.world().CreateScene("Level");
    LevelSceneReader reader;
};

TEST_F(Reader, AttachesComponentsAndKeepsTheLevelsPieces) {
    // The node names are the contract with the reader; a renamed node is simply not found.
    engine::GameObject* buildings = Node("Building");
    engine::GameObject* b1 = Node("B1", buildings);
    engine::GameObject* b2 = Node("B2", buildings);
    engine::GameObject* spots = Node("NpcSurviveNode");
    engine::GameObject* s1 = Node("S1", spots);
    engine::GameObject* env = Node("Env");
    engine::GameObject* boss = Node("Boss_birthplace");
    // Child order gives the spawn index: P0 is 0, P1 is 1 and P2 is 2.
    engine::GameObject* p0 = Node("P0", boss);
    Node("P1", boss);
    engine::GameObject* p2 = Node("P2", boss);
    engine::GameObject* road = Node("NpcPath");
    auto* roadSpline = Node("Curve", road)->AddComponent<spline::Spline>();  // below the node
    auto* route = Node("PanelPath")->AddComponent<spline::Spline>();

    reader.Init();
    reader.ReadRoad();
    EXPECT_NE(b1->GetComponent<BuildingComponent>(), nullptr);
    EXPECT_NE(b2->GetComponent<BuildingComponent>(), nullptr);
    EXPECT_EQ(buildings->GetComponent<BuildingComponent>(), nullptr);  // children only
    EXPECT_NE(s1->GetComponent<NpcSurvivieComponent>(), nullptr);
    // The control goes on the parent node, while each spot below it gets its own
    // NpcSurvivieComponent.
    EXPECT_EQ(reader.NpcSurvivieControl.Get(), spots->GetComponent<NpcSurvivieControl>());
    EXPECT_NE(env->GetComponent<FllowCamera>(), nullptr);
    EXPECT_EQ(reader.NpcPath.Get(), roadSpline);
    EXPECT_EQ(reader.PanelPath.Get(), route);
    EXPECT_EQ(reader.GetBossProduceAtIndex(2), &p2->transform());
    EXPECT_EQ(reader.GetBossProduceAtIndex(5), &p0->transform());  // past the end: the first one
    EXPECT_EQ(reader.GetBossProduceAtIndex(-1), &p0->transform());

    // Reading twice gets, not adds.
    reader.ReadRoad();
    // Collects all components of the type, since GetComponent alone could not tell one from two.
    std::vector<BuildingComponent*> found;
    b1->GetComponents(found);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(Reader, ALevelWithoutTheNodesHasNoRoadAndNoSpotsButKeepsTheRouteAndSpawnPoints) {
    // The route and spawn points of the level before live in a scene that stays loaded here, so
    // their references can be kept.
    engine::Scene& shared = engine.world().CreateScene("Shared");
    // Lives outside the level scene, so unloading the level does not destroy it.
    auto* route = engine.world().CreateObject("PanelPath", &shared)->AddComponent<spline::Spline>();
    engine::GameObject* boss = engine.world().CreateObject("Boss_birthplace", &shared);
    engine.world().CreateObject("P0", &shared)->transform().SetParent(&boss->transform(), false);
    Node("NpcSurviveNode");
    // Here the spline sits on the NpcPath node itself, where the test above had it on a child;
    // both are found.
    auto* road = Node("NpcPath")->AddComponent<spline::Spline>();
    reader.Init();
    reader.ReadRoad();
    // Makes sure both were set by the first level, otherwise finding them empty later would prove
    // nothing.
    ASSERT_EQ(reader.NpcPath.Get(), road);
    ASSERT_TRUE(reader.NpcSurvivieControl);

    NewLevel();
    // Without the new names the second read would find these nodes again, and a kept reference
    // would look the same as a fresh one.
    route->gameObject()->SetName("OldRoute");  // no longer found by name
    boss->SetName("OldBoss");
    Node("SomethingElse");
    reader.Init();
    reader.ReadRoad();
    EXPECT_FALSE(reader.NpcPath);              // cleared by Init
    EXPECT_FALSE(reader.NpcSurvivieControl);   // empty, not the previous level's
    EXPECT_EQ(reader.PanelPath.Get(), route);  // kept
    EXPECT_EQ(reader.BossLife.Get(), &boss->transform());
    // The node has one child, so index 3 is past the end and gives the first.
    EXPECT_EQ(reader.GetBossProduceAtIndex(3), boss->transform().GetChild(0));
}

}  // namespace
}  // namespace ZorSpace
