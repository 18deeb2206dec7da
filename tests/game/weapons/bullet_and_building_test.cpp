/*
 * Checks how bullets end and how buildings lose life and collapse. Bullets are stepped by hand
 * through their own hooks, so no frame runs for them. Buildings get real contacts instead: the
 * fixture installs physics, a kinematic mover is placed onto the building and away again, and the
 * building's answers are collected in the mover.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/entity/bullet_entity_data.h"
#include "game/weapons/building_component.h"
#include "game/weapons/bullet_entity.h"
#include "libs/fracture/breakable.h"

namespace ZorSpace {
namespace {

class TestBullet : public BulletEntity {
public:
    // Runs OnInit before OnShow, with speed and position already in the data that OnShow receives.
    void Show(float speed, engine::Vec3 at) {
        auto data = std::make_shared<BulletEntityData>(50001);
        data->SetMoveSpeed(speed);
        data->SetPosition(at);
        OnInit(nullptr);
        OnShow(data);
    }
    void Step(float dt) { OnUpdate(dt, dt); }
};

TEST(Bullet, EndsOnTheStepItsDistanceReachesTheRange) {
    engine::Engine engine;
    auto* bullet = engine.world().CreateObject("Bullet")->AddComponent<TestBullet>();
    bullet->Show(10.0f, {0, 5, 0});
    // At 10 units per second a step of 0.1 s covers 1 unit, so 29 steps stop at z = 29 and the
    // 30th reaches the range of 30.
    for (int i = 0; i < 29; ++i)
        bullet->Step(0.1f);
    EXPECT_FALSE(bullet->Ended());
    EXPECT_NEAR(bullet->transform().position().z, 29.0f, 1e-3f);
    bullet->Step(0.1f);
    EXPECT_TRUE(bullet->Ended());
    // An ended bullet moves no more.
    bullet->Step(0.1f);
    EXPECT_NEAR(bullet->MoveDis(), 30.0f, 1e-3f);
}

TEST(Bullet, ShownBelowTheRoadItEndsOnItsFirstStep) {
    engine::Engine engine;
    auto* bullet = engine.world().CreateObject("Bullet")->AddComponent<TestBullet>();
    bullet->Show(10.0f, {0, -0.5f, 0});
    bullet->Step(0.02f);
    EXPECT_TRUE(bullet->Ended());
}

// Something that damages buildings, and what the buildings told it back.
class Rammer : public engine::Component, public IDamage {
public:
    int GetDamageValue() const override { return damage; }
    // Keeps the answers in order: true for a hit the building survives, false for the one that
    // collapses it.
    void DamageFadeBack(bool destroy) override { fadeBacks.push_back(destroy); }
    int damage = 1;
    std::vector<bool> fadeBacks;
};

class Building : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallPhysics(engine);
        engine::GameObject* go = engine.world().CreateObject("Building1");
        go->transform().SetLocalScale({3, 4, 3});
        go->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
        go->AddComponent<engine::BoxCollider>();
        building = go->AddComponent<BuildingComponent>();
        Run(0.6f);  // past the delayed fetch that turns it into a kinematic trigger
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            engine.Frame(0.02f);
    }
    /// A mover that runs into the building once.
    Rammer* RunInto(int damage) {
        engine::GameObject* go = engine.world().CreateObject("Rammer");
        // Starts well clear of the building at the origin, so the contact begins only with the
        // move below. Moving back out afterwards leaves the building free for the next mover.
        go->transform().SetPosition({20, 0, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        // Kinematic, so gravity and collisions don't move it and the test alone sets its position.
        go->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        auto* r = go->AddComponent<Rammer>();
        r->damage = damage;
        Run(0.04f);
        go->transform().SetPosition({0, 0, 0});
        Run(0.06f);
        go->transform().SetPosition({20, 0, 0});
        Run(0.04f);
        return r;
    }

    engine::Engine engine;
    BuildingComponent* building = nullptr;
};

TEST_F(Building, ThreeBulletsCollapseThreeLifePointsAndEachEndsOnTheWall) {
    building->LifeCount = 3;
    std::vector<Rammer*> bullets;
    for (int i = 0; i < 3; ++i)
        bullets.push_back(RunInto(1));
    EXPECT_TRUE(building->m_Active);
    EXPECT_EQ(bullets[0]->fadeBacks, std::vector<bool>{true});
    EXPECT_EQ(bullets[1]->fadeBacks, std::vector<bool>{true});
    // Life goes 3, 2, 1, 0, and the third hit gets the other answer.
    EXPECT_EQ(bullets[2]->fadeBacks, std::vector<bool>{false});
    // Broken into pieces; later contacts change nothing.
    auto* breakable = building->gameObject()->GetComponent<fracture::Breakable>();
    ASSERT_NE(breakable, nullptr);
    EXPECT_TRUE(breakable->demolished());
    Rammer* late = RunInto(1);
    EXPECT_TRUE(late->fadeBacks.empty());
}

TEST_F(Building, AMonsterWithMoreDamageThanLifeCollapsesItAtOnce) {
    building->LifeCount = 4;
    Rammer* monster = RunInto(10);
    EXPECT_TRUE(building->m_Active);
    // Damage 10 against life 4 gives a single answer, the collapsing one.
    EXPECT_EQ(monster->fadeBacks, std::vector<bool>{false});
}

TEST_F(Building, ARayHitLargerThanTheLifeCollapsesItAndShotsAfterwardsChangeNothing) {
    building->LifeCount = 4;
    // 4 - 3 leaves 1, so the building still stands; the 12 that follows exceeds what is left.
    building->BulletFadeBack(3, {});
    EXPECT_FALSE(building->m_Active);
    EXPECT_EQ(building->LifeCount, 1);
    building->BulletFadeBack(12, {});
    EXPECT_TRUE(building->m_Active);
    // Read after the collapse, so the test fixes no particular final value, only that later shots
    // leave it alone.
    const int life = building->LifeCount;
    building->BulletFadeBack(12, {});
    EXPECT_EQ(building->LifeCount, life);
}

}  // namespace
}  // namespace ZorSpace
