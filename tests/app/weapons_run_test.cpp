// Whole headless runs: the opening sequence up to the gun, and the gun fired by a held finger.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "game/camera/camerafollow.h"
#include "game/entity/gun_entity_data.h"
#include "game/flow/game.h"
#include "game/flow/game_events.h"
#include "game/game_entry.h"
#include "game/monsters/monster_body.h"
#include "game/monsters/monster_entity.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/box_drag_entity.h"
#include "game/weapons/building_component.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"
#include "runtime_fixture.h"

namespace app {
namespace {

using nlohmann::json;

class WeaponsRun : public testing_support::RuntimeTest {
protected:
    ZorSpace::GunEntity* Gun() { return game() ? game()->GunEntity.Get() : nullptr; }
    /// Starts the level and runs until the gun is shown.
    void StartToGun() {
        BootToLoaded();
        game()->StartGame();
        ASSERT_TRUE(RunUntil([this] { return Gun() != nullptr; }, 60 * 8)) << "the gun was never shown";
    }
    /// Holds the mouse finger down and drags it so that the gun's aim point closes in on `world` each
    /// frame, for `frames` frames.
    void HoldOn(const engine::Vec3& world, int frames) {
        engine::Vec2 finger{540.0f, 900.0f};
        engine::Input::SetMousePosition(finger);
        engine::Input::SetMouseButton(0, true);
        for (int i = 0; i < frames; ++i) {
            engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            const engine::Vec3 want = cam->WorldToScreenPoint(world);
            const engine::Vec3 aim = game()->FireScreenPoiint;
            // A few pixels a frame, as a finger would drag; the gun turns 0.1 degree per pixel.
            engine::Vec2 step{want.x - aim.x, want.y - aim.y};
            step = glm::clamp(step * 0.3f, engine::Vec2(-20.0f), engine::Vec2(20.0f));
            finger += step;
            engine::Input::SetMousePosition(finger);
            Frames(1);
        }
        engine::Input::SetMouseButton(0, false);
        Frames(2);
    }
};

// From start to the gun: one physics step plus 0.5 + 2 + 1.5 + 1.5 s, with the opening's view ports
// in order and GameView last.
TEST_F(WeaponsRun, TheGunIsShownFiveAndAHalfSecondsAfterStartWithTheOpeningsViewPorts) {
    BootToLoaded();
    const size_t before = Lines().size();
    game()->StartGame();
    // The opening's shake moves the camera node and leaves it where it was.
    engine::Transform* cam = game()->Camerafollow->RootCamera();
    float shaken = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            shaken = std::max(shaken, glm::length(cam->localPosition()));
            return Gun() != nullptr;
        },
        60 * 8));
    EXPECT_GT(shaken, 0.05f);
    EXPECT_LT(glm::length(cam->localPosition()), 1e-4f);
    auto lines = Lines();
    double startT = -1, gunT = -1;
    std::vector<std::string> ports;
    for (size_t i = before; i < lines.size(); ++i) {
        const json& l = lines[i];
        if (l["kind"] == "log" && l["text"] == "StartGame")
            startT = l["t"];
        if (l["kind"] == "entity" && l["logic"] == "MyPlayerEntity" && l["op"] == "show")
            gunT = l["t"];
        if (l["kind"] == "viewport")
            ports.push_back(l["name"]);
    }
    ASSERT_GE(startT, 0.0);
    ASSERT_GE(gunT, 0.0);
    EXPECT_NEAR(gunT - startT, 5.5 + 0.02, 1.0 / 60.0 + 1e-3);
    EXPECT_EQ(ports, (std::vector<std::string>{"StartNpcView2", "StartNpcView3", "StartBossView1",
                                               "StartBossView2", "GameView"}));
    // The helicopter is glued in front of the camera once the gun is there.
    Frames(2);
    auto* plane = game()->PlaneEntity.Get();
    auto* rig = game()->Camerafollow.Get();
    ASSERT_TRUE(plane && rig);
    EXPECT_TRUE(plane->FollowsCamera());
    EXPECT_LT(glm::distance(plane->transform().position(), rig->EmptyPosNode()->position()), 1e-4f);
}

// A finger held on a building fires at it until it collapses; each shot's hit is in the trace.
TEST_F(WeaponsRun, AFingerHeldOnABuildingCollapsesIt) {
    StartToGun();
    engine::GameObject* building = engine::World::Current()->Find("Building1");
    ASSERT_NE(building, nullptr);
    auto* life = building->GetComponent<ZorSpace::BuildingComponent>();
    ASSERT_NE(life, nullptr);
    HoldOn(building->transform().position(), 90);
    EXPECT_TRUE(life->m_Active);
    int hits = 0;
    for (const json& l : Lines("shot")) {
        if (l["hit"] == "Building1" && l["damage"] == 12)
            ++hits;
    }
    EXPECT_GE(hits, 1);
    EXPECT_EQ(IndexOf([](const json& l) { return l["kind"] == "building" && l["name"] == "Building1"; }) >= 0,
              true);
    // Lifting the finger stops the gun.
    EXPECT_FALSE(Gun()->Firing());
}

// With the home form up the desk is framed; a box dragged onto the grid sets the gun's extra fire
// count and modules, and start gives the camera back to the opening exactly.
TEST_F(WeaponsRun, BoxesDraggedOntoTheDeskArmTheGunAndTheOpeningStaysAsItWas) {
    BootToLoaded();
    auto* plane = game()->PlaneEntity.Get();
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(RunUntil([&] { return plane->Desk().m_CacheBox.size() == 2 && plane->ShowsDeskView(); }, 60));
    Frames(90);  // the camera settles on the desk
    auto* rig = game()->Camerafollow.Get();
    EXPECT_EQ(rig->Target.Get(), plane->transform().FindDeep("Desk"));
    engine::Camera* cam = engine::Camera::main();
    // Picks the box up and drags the finger by what still separates the box from `to` on the screen,
    // as a player would, then lets go.
    auto drag = [&](ZorSpace::BoxDragEntity* box, engine::Vec3 to) {
        engine::Vec3 at =
            cam->WorldToScreenPoint(box->transform().position() + engine::Vec3(0, 0.04f, -0.04f));
        engine::Vec2 finger{at.x, at.y};
        engine::Input::SetMousePosition(finger);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        ASSERT_TRUE(box->running);
        for (int i = 0; i < 60; ++i) {
            const engine::Vec3 goal = cam->WorldToScreenPoint(to);
            const engine::Vec3 now = cam->WorldToScreenPoint(box->transform().position());
            finger += glm::clamp(engine::Vec2(goal.x - now.x, goal.y - now.y), engine::Vec2(-25.0f),
                                 engine::Vec2(25.0f));
            engine::Input::SetMousePosition(finger);
            Frames(1);
        }
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    };
    const engine::Vec3 grid = plane->Desk().Grids->position();
    auto* single = plane->Desk().m_CacheBox[0];
    auto* pair = plane->Desk().m_CacheBox[1];
    drag(single, grid);
    EXPECT_EQ(single->CachedIndex, (std::vector<ZorSpace::BoxDragEntity::Cell>{{0, 0}}));
    drag(pair, grid + engine::Vec3(0, 0, -0.1f));
    EXPECT_EQ(pair->CachedIndex, (std::vector<ZorSpace::BoxDragEntity::Cell>{{0, 1}, {0, 2}}));
    EXPECT_EQ(game()->GunAddFireCount, 40);  // two lanes of 10 × 2
    EXPECT_EQ(game()->RadeArr, (std::vector<int>{70001, 70002}));

    const size_t before = Lines().size();
    game()->StartGame();
    ASSERT_TRUE(RunUntil([this] { return Gun() != nullptr; }, 60 * 8));
    auto lines = Lines();
    std::vector<std::string> ports;
    for (size_t i = before; i < lines.size(); ++i) {
        if (lines[i]["kind"] == "viewport")
            ports.push_back(lines[i]["name"]);
    }
    EXPECT_EQ(ports, (std::vector<std::string>{"StartNpcView2", "StartNpcView3", "StartBossView1",
                                               "StartBossView2", "GameView"}));
    EXPECT_FALSE(plane->ShowsDeskView());
    EXPECT_FALSE(plane->DeskBulletsOn());
    EXPECT_EQ(Gun()->GunData()->FireCount, 10 + 40);
    Frames(2);
    int modules = 0;
    for (const json& l : Lines("entity"))
        modules += l["logic"] == "RadeEntity" && l["op"] == "shown";
    EXPECT_EQ(modules, 2);
}

// The helicopter kicks back (the rig's point in front of the camera pushed out) only while the gun fires.
TEST_F(WeaponsRun, RecoilKicksOnlyWhileFiring) {
    StartToGun();
    auto* rig = game()->Camerafollow.Get();
    auto maxDepth = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            most = std::max(most, rig->EmptyPosNode()->localPosition().z);
        }
        return most;
    };
    Frames(60);
    EXPECT_NEAR(maxDepth(60), 0.25f, 1e-3f);
    engine::Input::SetMousePosition({540.0f, 900.0f});
    engine::Input::SetMouseButton(0, true);
    EXPECT_GT(maxDepth(60), 0.26f);
    engine::Input::SetMouseButton(0, false);
    Frames(60);
    EXPECT_NEAR(maxDepth(60), 0.25f, 1e-3f);
}

// Hiding the helicopter ends every tween, a shake of the camera among them: the camera node goes back
// to rest, where the next level's opening finds it in a new run, instead of keeping the cut shake's
// offset (each later shake would start from there, and the view would drift level after level).
TEST_F(WeaponsRun, HidingTheHelicopterMidShakeLeavesTheCameraAtRest) {
    StartToGun();
    auto* rig = game()->Camerafollow.Get();
    auto* plane = game()->PlaneEntity.Get();
    ASSERT_TRUE(rig && plane);
    engine::Transform* cam = rig->RootCamera();
    ASSERT_LT(glm::length(cam->localPosition()), 1e-4f);
    rig->CameraShake(0.8f);
    Frames(12);
    ASSERT_GT(glm::length(cam->localPosition()), 0.01f) << "the shake moves the camera node";
    ZorSpace::GameEntry::Entity->HideEntity(plane->Id());
    EXPECT_LT(glm::length(cam->localPosition()), 1e-6f);
    EXPECT_GT(std::abs(cam->localRotation().w), 1.0f - 1e-6f) << "and unturned";
    Frames(30);
    EXPECT_LT(glm::length(cam->localPosition()), 1e-6f) << "no cut shake moves it later";
}

// At the end of the road the helicopter lands at the end node, waits for the survivors, leaves along
// "PanelPath" with the departure view port, and announces the result panel 2 s later.
int g_ends = 0;
void CountEnds(framework::EventSender, const framework::GameEventArgs&) {
    ++g_ends;
}

TEST_F(WeaponsRun, TheHelicopterLandsWaitsAndLeavesAlongItsRoute) {
    StartToGun();
    g_ends = 0;
    ZorSpace::GameEntry::Event->Subscribe(ZorSpace::GamenEndEvent::EventId(), &CountEnds);
    auto* plane = game()->PlaneEntity.Get();
    engine::GameObject* end = engine::World::Current()->Find("EndBuilding");
    ASSERT_NE(end, nullptr);
    const size_t before = Lines().size();
    plane->QuitFlying(&end->transform());
    EXPECT_FALSE(plane->FollowsCamera());
    Seconds(1.0);
    EXPECT_LT(glm::distance(plane->transform().localPosition(), engine::Vec3(2.7f, 2.0f, 0.0f)), 1e-3f);
    const float wait = game()->NpcRoot->EvacuationTotalTime();
    Seconds(wait - 1.0 + 0.5);  // the survivors are in: on the route
    const engine::Vec3 leaving = plane->transform().position();
    Seconds(1.0);
    EXPECT_GT(glm::distance(plane->transform().position(), leaving), 1.0f);
    auto lines = Lines();
    bool departure = false;
    for (size_t i = before; i < lines.size(); ++i)
        departure = departure || (lines[i]["kind"] == "viewport" && lines[i]["name"] == "PlanAnimView");
    EXPECT_TRUE(departure);
    EXPECT_EQ(g_ends, 0);
    Seconds(1.2);
    EXPECT_EQ(g_ends, 1);
}

// In projectile mode the gun launches bullets that fly into a building and wear it down, 1 a bullet.
TEST_F(WeaponsRun, BulletsCollapseABuildingByContact) {
    StartToGun();
    Gun()->ShowBullet = true;
    engine::GameObject* building = engine::World::Current()->Find("Building1");
    auto* life = building->GetComponent<ZorSpace::BuildingComponent>();
    HoldOn(building->transform().position(), 150);
    EXPECT_TRUE(life->m_Active);
    EXPECT_GE(IndexOf([](const json& l) {
                  return l["kind"] == "building" && l["name"] == "Building1" && l["by"] == "contact";
              }),
              0);
    EXPECT_TRUE(Lines("shot").empty());
    int bullets = 0;
    for (const json& l : Lines("entity"))
        bullets += l["logic"] == "BulletEntity" && l["op"] == "show";
    EXPECT_GE(bullets, 3);
}

// The level's view port trigger, met by the crowd, switches the camera to the free view port with the
// trigger's framing. (The trigger is brought to the crowd: the horde does not let it ride that far.)
TEST_F(WeaponsRun, TheCrowdEnteringTheBendsTriggerReframesTheCamera) {
    StartToGun();
    auto* rig = game()->Camerafollow.Get();
    engine::GameObject* bend = engine::World::Current()->Find("RoadBend");
    ASSERT_NE(bend, nullptr);
    Frames(5);
    EXPECT_EQ(rig->m_CahcedPort, ZorSpace::ViewPort::GameView);
    bend->transform().SetPosition(game()->NpcRoot->transform().position() + engine::Vec3(0, 0.5f, 0));
    ASSERT_TRUE(RunUntil([&] { return rig->m_CahcedPort == ZorSpace::ViewPort::CustomView; }, 10));
    EXPECT_FLOAT_EQ(rig->targetHRotateEuler.y, 218.0f);
    EXPECT_FLOAT_EQ(rig->targetVRotateEuler.x, 38.0f);
    EXPECT_FLOAT_EQ(rig->LocalPosLerpT, 0.03f);
}

// A finger held on a monster's body part lowers its hit points; the shots say what they hit.
TEST_F(WeaponsRun, AFingerHeldOnAMonstersPartLowersItsHitPoints) {
    StartToGun();
    engine::Transform* first = game()->MonsterRoot->GetFirstMonsterTranform();
    ASSERT_NE(first, nullptr);
    auto* monster = first->gameObject().GetComponent<ZorSpace::MonsterEntity>();
    ASSERT_NE(monster, nullptr);
    auto* part = first->gameObject().GetComponentInChildren<ZorSpace::MonsterBody>();
    ASSERT_NE(part, nullptr);
    const int hp = monster->Hp;
    HoldOn(part->transform().position(), 60);
    EXPECT_LT(monster->Hp, hp);
    int partHits = 0;
    for (const json& l : Lines("shot"))
        partHits += l["layer"] == "Monster" && l["damage"] > 0;
    EXPECT_GE(partHits, 1);
}

// Level 1's row gives buildings 3 to 4 life points (BuildHP1 3 inclusive, BuildHP2 5 exclusive).
TEST_F(WeaponsRun, BuildingsDrawTheirLifeFromTheLevelRow) {
    BootToLoaded();
    Frames(2);
    std::vector<ZorSpace::BuildingComponent*> buildings;
    for (auto* b :
         engine::World::Current()->Find("Building")->GetComponentsInChildren<ZorSpace::BuildingComponent>())
        buildings.push_back(b);
    ASSERT_EQ(buildings.size(), 3u);
    for (auto* b : buildings) {
        EXPECT_GE(b->LifeCount, 3) << b->gameObject()->name();
        EXPECT_LT(b->LifeCount, 5) << b->gameObject()->name();
        EXPECT_FALSE(b->m_Active);
    }
}

// A ray that meets only the road shows the hit effect and hurts nothing.
TEST_F(WeaponsRun, AShotAtTheRoadShowsTheEffectAndHurtsNothing) {
    StartToGun();
    const size_t before = Lines().size();
    // Only the road is left to meet: the buildings go away.
    engine::World::Current()->Find("Building")->SetActive(false);
    Frames(2);
    const engine::Vec3 crowd = game()->NpcRoot->transform().position();
    HoldOn({crowd.x, 0.0f, crowd.z}, 40);
    auto lines = Lines();
    int roadShots = 0, effects = 0;
    for (size_t i = before; i < lines.size(); ++i) {
        const json& l = lines[i];
        if (l["kind"] == "shot") {
            EXPECT_EQ(l["damage"], 0) << l.dump();
            // The road is drawn in pieces along its spline ("RoadPiece0", ...), each with its collider.
            roadShots += l["hit"].get<std::string>().rfind("RoadPiece", 0) == 0;
        }
        if (l["kind"] == "entity" && l["op"] == "show" &&
            l["asset"] == "Assets/GameMain/Prefabs/Effects/HitEffect.json")
            ++effects;
        EXPECT_NE(l["kind"], "building");
    }
    EXPECT_GE(roadShots, 3);
    EXPECT_EQ(effects, roadShots);
}

// Two touches: the first aims; lifting the second one stops the gun all the same.
TEST_F(WeaponsRun, LiftingASecondFingerStopsFiring) {
    StartToGun();
    engine::Input::TouchDown(1, {300.0f, 900.0f});
    Frames(1);
    EXPECT_TRUE(Gun()->Firing());
    EXPECT_EQ(static_cast<ZorSpace::MyPlayerEntity*>(Gun())->CurrentFingerIndex(), 1);
    engine::Input::TouchDown(2, {800.0f, 900.0f});
    Frames(3);
    engine::Input::TouchUp(2, {800.0f, 900.0f});
    Frames(1);
    EXPECT_FALSE(Gun()->Firing());
    engine::Input::TouchUp(1, {300.0f, 900.0f});
    Frames(1);
}

// A button's own touch is not a shot.
class TestButton : public engine::Component, public engine::PointerHandler {};

TEST_F(WeaponsRun, AFingerOnAButtonDoesNotFire) {
    StartToGun();
    engine::World& w = *engine::World::Current();
    engine::GameObject* canvas = w.CreateObject("TestCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 50;
    engine::GameObject* button = w.CreateObject("TestButton");
    button->AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 300.0f};
    button->transform().SetParent(&canvas->transform(), false);
    button->AddComponent<engine::Image>();
    button->AddComponent<TestButton>();
    Frames(1);
    const engine::Vec2 centre = *engine::UiTree::FindNodeScreenPoint(w, "TestButton");
    engine::Input::TouchDown(3, centre);
    Frames(2);
    EXPECT_FALSE(Gun()->Firing());
    engine::Input::TouchUp(3, centre);
    Frames(1);
    // Away from it the same finger fires.
    engine::Input::TouchDown(3, centre + engine::Vec2(0.0f, 600.0f));
    Frames(1);
    EXPECT_TRUE(Gun()->Firing());
    engine::Input::TouchUp(3, centre + engine::Vec2(0.0f, 600.0f));
    Frames(1);
}

// The mouse is a finger of its own (not index 0): it aims, and the gun turns on the frame it moves.
TEST_F(WeaponsRun, TheMouseAimsWithoutAFrameOfLag) {
    StartToGun();
    engine::Input::SetMousePosition({540.0f, 900.0f});
    engine::Input::SetMouseButton(0, true);
    Frames(1);
    auto* gun = static_cast<ZorSpace::MyPlayerEntity*>(Gun());
    EXPECT_TRUE(gun->Firing());
    EXPECT_NE(gun->CurrentFingerIndex(), 0);
    const float yaw = ZorSpace::GunEntity::SignedAngle(gun->transform().localEulerAngles().y);
    const engine::Vec3 aim = game()->FireScreenPoiint;
    engine::Input::SetMousePosition({580.0f, 900.0f});
    Frames(1);
    EXPECT_NEAR(ZorSpace::GunEntity::SignedAngle(gun->transform().localEulerAngles().y), yaw + 4.0f, 1e-3f);
    EXPECT_GT(game()->FireScreenPoiint.x, aim.x);
    engine::Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(gun->Firing());
}

}  // namespace
}  // namespace app
