/*
 * Covers three separate pieces of game flow: a trigger volume that changes the engine's time
 * scale, the queue that carries game events to their listeners, and the percent text format. The
 * speed test moves a body in and out of the volume by hand and steps the engine so physics can
 * notice. The event tests fire into a pool of their own and look at what arrived after its update.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "framework/event_pool.h"
#include "framework/game_speed.h"
#include "game/flow/game_base.h"
#include "game/flow/game_events.h"
#include "game/flow/game_speed_component.h"
#include "game/game_entry.h"

namespace ZorSpace {
namespace {

// Any collider entering the volume sets the speed; leaving it changes nothing.
TEST(GameSpeedTrigger, SetsTheSpeedOnEnterAndKeepsItAfterLeaving) {
    engine::Engine engine;
    engine::InstallPhysics(engine);
    framework::GameSpeed speed;
    // GameEntry now points at a local object, so the Clear at the end of the test must run before
    // that object goes out of scope.
    GameEntry::Base = &speed;

    engine::GameObject* volume = engine.world().CreateObject("SlowZone");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 2, 2});
    volume->AddComponent<GameSpeedComponent>()->m_GameSpeed = 0.5f;

    engine::GameObject* mover = engine.world().CreateObject("Mover");
    // Starts well outside the volume, so the first five frames show that the speed stays at 1
    // until something enters.
    mover->transform().SetPosition({10, 0, 0});
    mover->AddComponent<engine::BoxCollider>();
    auto* body = mover->AddComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity or contacts, so it stays where the test puts it.
    body->SetKinematic(true);

    for (int i = 0; i < 5; ++i)
        engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    mover->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    mover->transform().SetPosition({10, 0, 0});
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    EXPECT_FLOAT_EQ(volume->GetComponent<GameSpeedComponent>()->GameSpeed(), 0.5f);
    GameEntry::Clear();
}

// Global because the handlers are plain functions with no object to write to. It has to be emptied
// before a test uses it.
struct Received {
    std::vector<std::string> names;
};
Received g_received;
void OnArm(framework::EventSender, const framework::GameEventArgs& e) {
    // The cast is valid only because this handler is subscribed under GameArmEvenet's own id. A
    // set m_Fire is noted as "hold", a clear one as "fire".
    g_received.names.push_back(std::string("arm ") +
                               (static_cast<const GameArmEvenet&>(e).m_Fire ? "hold" : "fire"));
}
void OnBoss(framework::EventSender, const framework::GameEventArgs& e) {
    g_received.names.push_back("boss " + std::to_string(static_cast<const GameBossHpEvent&>(e).HPProgress));
}

// Game events reach their listeners at the pool's next update, in firing order.
TEST(GameEvents, DeliveredOnTheNextUpdateInFiringOrder) {
    framework::EventPool pool;
    g_received = {};
    pool.Subscribe(GameArmEvenet::EventId(), &OnArm);
    pool.Subscribe(GameBossHpEvent::EventId(), &OnBoss);
    // The boss event is fired first although its handler was subscribed second, so the result
    // shows that firing order decides.
    pool.Fire(nullptr, std::make_unique<GameBossHpEvent>(0.5f));
    pool.Fire(nullptr, std::make_unique<GameArmEvenet>(false, nullptr));
    pool.Fire(nullptr, std::make_unique<GameArmEvenet>(true, nullptr));
    pool.Fire(nullptr, std::make_unique<UserDataChangedEvent>());  // nobody listens: dropped
    EXPECT_TRUE(g_received.names.empty());
    pool.Update();
    // std::to_string writes six decimals, hence 0.500000.
    EXPECT_EQ(g_received.names, (std::vector<std::string>{"boss 0.500000", "arm fire", "arm hold"}));
    EXPECT_NE(GameArmEvenet::EventId(), GameBossHpEvent::EventId());
    EXPECT_EQ(pool.QueuedCount(), 0u);
}

TEST(GameEvents, ClearResetsWhatTheClassSays) {
    GamenEndEvent end(GamenEndEvent::OpenType::Panel2);
    end.Clear();
    EXPECT_EQ(end.m_OpenType, GamenEndEvent::OpenType::None);
    GunGameSpeedEvent speed(7);
    speed.Clear();
    EXPECT_EQ(speed.Speed, 0);
    GameArmEvenet arm(true, nullptr);
    arm.Clear();
    EXPECT_FALSE(arm.m_Fire);
    EXPECT_FLOAT_EQ(GameBossHpEvent().HPProgress, 1.0f);
}

TEST(GameFormat, PercentWithTwoDecimals) {
    EXPECT_EQ(FormatP2(0.0f), "0.00%");
    EXPECT_EQ(FormatP2(0.5f), "50.00%");
    EXPECT_EQ(FormatP2(1.0f), "100.00%");
    // 0.12345 is 12.345 percent, and the third decimal is rounded up.
    EXPECT_EQ(FormatP2(0.12345f), "12.35%");
}

}  // namespace
}  // namespace ZorSpace
