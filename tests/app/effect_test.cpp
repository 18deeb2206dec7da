/*
 * Shows effects in a booted game and steps its frames to check when they hide, where they stand
 * and which requests are refused. An effect is not there as soon as it is asked for, so the tests
 * run frames until its entity exists before they measure anything.
 */
#include "game/entity/effect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/entity_manager.h"
#include "framework/framework.h"
#include "game/entity/entity_extension.h"
#include "game/game_entry.h"
#include "runtime_fixture.h"

namespace app {
namespace {

using ZorSpace::EffectData;
using ZorSpace::EntityExtension;
using ZorSpace::GameEntry;

class Effects : public testing_support::RuntimeTest {
protected:
    // The returned data's Id() is the tests' handle on the entity. Without a target to follow, the
    // effect stands at (1, 2, 3).
    std::shared_ptr<EffectData> Show(float keep, engine::Transform* follow = nullptr) {
        auto data = std::make_shared<EffectData>(80002);
        data->SetKeepTime(keep);
        data->SetPosition({1, 2, 3});
        data->SetFollowTarget(follow);
        EntityExtension::ShowEffect(GameEntry::Entity, data);
        return data;
    }
    framework::EntityManager& entities() { return runtime->framework().entities(); }
};

TEST_F(Effects, HidesItselfOnTheFrameItsTimeIsUp) {
    BootToLoaded();
    auto data = Show(3.0f);
    ASSERT_TRUE(RunUntil([&] { return entities().HasEntity(data->Id()); }, 10));
    EXPECT_EQ(entities().GetEntity(data->Id())->transform().position(), engine::Vec3(1, 2, 3));
    // 1/60 s frames: 3 s is reached on the 180th update after the show.
    Frames(178);
    // 178 frames are about 2.97 s, just short of the 3 s; the two after them reach it.
    EXPECT_TRUE(entities().HasEntity(data->Id()));
    Frames(2);
    EXPECT_FALSE(entities().HasEntity(data->Id()));
}

TEST_F(Effects, KeepTimeZeroStaysAndALostTargetLeavesTheEffectWhereItWas) {
    BootToLoaded();
    engine::GameObject* target = engine::World::Current()->CreateObject("Target");
    target->transform().SetPosition({5, 0, 0});
    auto forever = Show(0.0f, &target->transform());
    ASSERT_TRUE(RunUntil([&] { return entities().HasEntity(forever->Id()); }, 10));
    Frames(2);
    // The target's place wins over the (1, 2, 3) set in the data.
    EXPECT_EQ(entities().GetEntity(forever->Id())->transform().position(), engine::Vec3(5, 0, 0));
    target->transform().SetPosition({6, 0, 0});
    // This frame takes the effect to (6, 0, 0) while the target still exists; without it the last
    // place followed would be (5, 0, 0).
    Frames(1);
    engine::World::Current()->Destroy(target);
    Seconds(5.0);
    ASSERT_TRUE(entities().HasEntity(forever->Id()));
    EXPECT_EQ(entities().GetEntity(forever->Id())->transform().position(), engine::Vec3(6, 0, 0));
}

TEST_F(Effects, BadShowsAreRefusedWithTheirMessages) {
    BootToLoaded();
    EntityExtension::ShowEffect(GameEntry::Entity, nullptr);
    EXPECT_EQ(CountLogs("warning: Data is invalid."), 1);
    auto bad = std::make_shared<EffectData>(12345);
    EntityExtension::ShowEffect(GameEntry::Entity, bad);
    EXPECT_EQ(CountLogs("warning: Can not load entity id '12345' from data table."), 1);
    Frames(3);
    EXPECT_FALSE(entities().HasEntity(bad->Id()));
    // An entity still loading does not count as present, so the check above alone would miss a
    // load left pending.
    EXPECT_FALSE(entities().IsLoadingEntity(bad->Id()));
}

}  // namespace
}  // namespace app
