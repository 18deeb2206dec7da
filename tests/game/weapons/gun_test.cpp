/*
 * Tests firing rate, muzzle rotation, aiming limits and reuse of a gun without an entity manager.
 * The fixture builds a Game with a moving horde, because a gun neither turns nor opens fire while
 * the horde's speed is zero. Guns are then shown through their hooks and driven by direct calls to
 * FireStep, Fire and SetDir, so the test sets each time step itself.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/entity/gun_entity_data.h"
#include "game/flow/game.h"
#include "game/monsters/monster_root_entity.h"
#include "game/weapons/gun_entity.h"

namespace ZorSpace {
namespace {

// The gun's hooks, reachable without the entity manager.
class TestGun : public MyPlayerEntity {
public:
    using GunEntity::FireStep;
    void Show(std::shared_ptr<GunEntityData> data) {
        OnInit(nullptr);
        OnShow(std::move(data));
    }
    /// Hidden and shown again, as the pool hands the gun to the next level.
    void ShowAgain(std::shared_ptr<GunEntityData> data) {
        // No second OnInit: whatever the last level left behind has to be reset by OnHide or
        // OnShow.
        OnHide(false, nullptr);
        OnShow(std::move(data));
    }
};

class Gun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* driver = engine.world().CreateObject("Game");
        game = driver->AddComponent<Game>();
        engine::GameObject* horde = engine.world().CreateObject("MonsterRoot");
        monsters = horde->AddComponent<MonsterRootEntity>();
        // Has to be non-zero, or SetDir and OpenFire would do nothing in the tests below.
        monsters->MoveSpeed = 0.5f;
        game->MonsterRoot = engine::Ref<MonsterRootEntity>(monsters);
    }
    /// A gun whose model has `muzzles` muzzles, shown with `fireCount` shots per second.
    TestGun* MakeGun(int fireCount, int muzzles = 6, int typeId = 40002) {
        engine::GameObject* go = engine.world().CreateObject("Gun");
        // The muzzles become children before the gun is shown, and their names count from 1.
        for (int i = 1; i <= muzzles; ++i)
            engine.world()
                .CreateObject("FirePoint" + std::to_string(i))
                ->transform()
                .SetParent(&go->transform());
        auto* gun = go->AddComponent<TestGun>();
        auto data = std::make_shared<GunEntityData>(typeId);
        data->FireCount = fireCount;
        data->Damage = 5;
        gun->Show(data);
        return gun;
    }
    // Euler angles may come back as 350 for -10, so they are made signed before being compared.
    float Pitch(TestGun* g) { return GunEntity::SignedAngle(g->transform().localEulerAngles().x); }
    float Yaw(TestGun* g) { return GunEntity::SignedAngle(g->transform().localEulerAngles().y); }

    engine::Engine engine;
    Game* game = nullptr;
    MonsterRootEntity* monsters = nullptr;
};

TEST(GunFirePoints, OneMuzzleMorePerSpeedFirePointUpToSix) {
    struct Case {
        int fireCount, perMuzzle, expected;
    };
    // One muzzle plus the whole-number quotient: 10 / 5 gives 3, 4 / 5 gives 1, and 100 / 5 would
    // give 21 but stops at 6. A step of zero yields 1 instead of a division by zero.
    for (const Case& c : {Case{10, 5, 3}, Case{4, 5, 1}, Case{100, 5, 6}, Case{0, 5, 1}, Case{10, 0, 1}})
        EXPECT_EQ(GunEntity::FirePointCountFor(c.fireCount, c.perMuzzle), c.expected)
            << c.fireCount << " / " << c.perMuzzle;
}

TEST_F(Gun, FireCountTwentyAtThirtyFramesASecondFiresFifteenTimes) {
    TestGun* gun = MakeGun(20);
    gun->OpenFire();
    // The cool-down is 1/20 s and a frame 1/30 s, so the gun is ready again only on every second
    // frame. The time overshot isn't carried over, hence 15 shots and not 20.
    for (int i = 0; i < 30; ++i)
        gun->FireStep(1.0f / 30.0f);
    EXPECT_EQ(gun->ShotCount(), 15);
}

// A pooled gun starts as a new one: its first shot goes off at once and its barrels stand still, also
// when its last level ended between two shots with the barrels spinning.
TEST_F(Gun, AGunShownAgainFiresAndSpinsAsANewOne) {
    TestGun* fresh = MakeGun(4);
    TestGun* pooled = MakeGun(4);
    pooled->OpenFire();
    for (int i = 0; i < 4; ++i)
        pooled->FireStep(0.1f);  // shots at 0 and 0.3 s: 0.25 s of cool-down left
    // These two asserts make sure the gun really is left in mid cool-down with spinning barrels;
    // otherwise the comparison below would prove nothing.
    ASSERT_EQ(pooled->ShotCount(), 2);
    ASSERT_GT(pooled->FireStutterSpeed, 0.0f);
    auto data = std::make_shared<GunEntityData>(40002);
    data->FireCount = 4;
    data->Damage = 5;
    pooled->ShowAgain(data);
    for (TestGun* gun : {fresh, pooled}) {
        gun->OpenFire();
        // One short step: a cool-down left over from before would hold back the pooled gun's shot.
        gun->FireStep(1.0f / 60.0f);
    }
    EXPECT_EQ(pooled->ShotCount(), fresh->ShotCount());
    // Also checked as a number, since two guns that both failed to fire would compare equal.
    EXPECT_EQ(pooled->ShotCount(), 1);
    EXPECT_FLOAT_EQ(pooled->FireCoolTime, fresh->FireCoolTime);
    EXPECT_FLOAT_EQ(pooled->FireStutterSpeed, fresh->FireStutterSpeed);
    EXPECT_FLOAT_EQ(pooled->SoundIntervalAdd, fresh->SoundIntervalAdd);
}

TEST_F(Gun, AModelWithFewerMuzzlesThanTheFireCountAsksForRotatesOverThoseItHas) {
    TestGun* gun = MakeGun(100, 2);
    // The count follows from the fire rate alone, so it stays 6 although the model has two
    // muzzles; the rotation has to wrap at the size of FirePoints().
    ASSERT_EQ(gun->FirePointCount, 6);
    ASSERT_EQ(gun->FirePoints().size(), 2u);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        // Read before Fire, which moves on to the next muzzle.
        order.push_back(gun->CurFireIndex());
        gun->Fire();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1, 0}));
    // A model without muzzles fires from the gun itself.
    TestGun* bare = MakeGun(10, 0);
    bare->Fire();
    EXPECT_EQ(bare->ShotCount(), 1);
}

TEST_F(Gun, PitchIsReadSignedAndBothAnglesStayWithinTheirLimits) {
    TestGun* gun = MakeGun(10);
    gun->transform().SetLocalEulerAngles({350.0f, 0.0f, 0.0f});
    // 350 counts as -10, so -5 more gives -15. A further -30 would reach -45 and is held at -33.
    gun->SetDir(-5.0f, 0.0f);
    EXPECT_NEAR(Pitch(gun), -15.0f, 1e-3f);
    gun->SetDir(-30.0f, 0.0f);
    EXPECT_NEAR(Pitch(gun), -33.0f, 1e-3f);
    gun->transform().SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    // 20 + 4 is held at 20; from there -45 would give -25 and is held at -20.
    gun->SetDir(0.0f, 4.0f);
    EXPECT_NEAR(Yaw(gun), 20.0f, 1e-3f);
    gun->SetDir(0.0f, -45.0f);
    EXPECT_NEAR(Yaw(gun), -20.0f, 1e-3f);
}

TEST_F(Gun, TheFirstGunHasItsOwnLimitsAndPlace) {
    // The other tests use type 40002, whose pitch stops at -33, while 40001 has its own minimum of
    // -22.
    TestGun* gun = MakeGun(5, 6, 40001);
    EXPECT_FLOAT_EQ(gun->m_MinX, -22.0f);
    EXPECT_FLOAT_EQ(gun->m_RotOffset, 19.0f);
    EXPECT_NEAR(glm::distance(gun->transform().localPosition(), engine::Vec3(-0.12f, -0.088f, 0.208f)), 0.0f,
                1e-5f);
}

TEST_F(Gun, AStandingHordeHoldsAimAndFire) {
    TestGun* gun = MakeGun(10);
    monsters->MoveSpeed = 0.0f;
    gun->SetDir(-10.0f, 10.0f);
    EXPECT_NEAR(Pitch(gun), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(gun), 0.0f, 1e-3f);
    gun->OpenFire();
    EXPECT_FALSE(gun->Firing());
    monsters->MoveSpeed = 0.5f;
    // The request made while the horde stood still isn't remembered, so fire is opened again.
    gun->OpenFire();
    EXPECT_TRUE(gun->Firing());
    gun->StopFire();
    EXPECT_FALSE(gun->Firing());
}

}  // namespace
}  // namespace ZorSpace
