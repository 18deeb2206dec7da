#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event_pool.h"
#include "game/flow/event_subscriptions.h"
#include "game/flow/game_boss_hp_event.h"
#include "game/flow/game_hand_tips_event.h"
#include "game/flow/gamen_end_event.h"
#include "game/game_entry.h"

namespace ZorSpace {
namespace {

// The game entry names a pool of the test's own for as long as the fixture lives.
class EventSubscriptionsTest : public ::testing::Test {
protected:
    void SetUp() override { GameEntry::Event = &pool; }
    void TearDown() override { GameEntry::Clear(); }
    void Fire(std::unique_ptr<framework::GameEventArgs> e) { pool.Fire(nullptr, std::move(e)); }

    framework::EventPool pool;
};

class Listener {
public:
    void Listen() {
        m_Events.Subscribe(this, &Listener::OnBoss);
        m_Events.Subscribe(this, &Listener::OnEnd);
    }
    void Stop() { m_Events.UnsubscribeAll(); }
    virtual void OnBoss(framework::EventSender, const GameBossHpEvent& e) {
        heard.push_back("boss " + std::to_string(static_cast<int>(e.HPProgress * 100)));
    }
    void OnEnd(framework::EventSender, const GamenEndEvent& e) {
        heard.push_back("end " + std::to_string(static_cast<int>(e.m_OpenType)));
        if (stopOnEnd)
            Stop();
    }
    virtual ~Listener() = default;

    std::vector<std::string> heard;
    bool stopOnEnd = false;
    EventSubscriptions m_Events;
};

// A subclass subscribes a base handler; the call still reaches its override.
class LoudListener final : public Listener {
public:
    void OnBoss(framework::EventSender, const GameBossHpEvent&) override { heard.push_back("loud boss"); }
};

TEST_F(EventSubscriptionsTest, DeliversEachEventAsItsClassUntilUnsubscribeAll) {
    Listener l;
    l.Listen();
    EXPECT_EQ(l.m_Events.Count(), 2);
    Fire(std::make_unique<GameBossHpEvent>(0.25f));
    Fire(std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel2));
    Fire(std::make_unique<GameHandTipsEvent>());  // not subscribed
    pool.Update();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"boss 25", "end 2"}));

    l.Stop();
    EXPECT_EQ(l.m_Events.Count(), 0);
    EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 0);
    EXPECT_EQ(pool.Count(GamenEndEvent::EventId()), 0);
    Fire(std::make_unique<GameBossHpEvent>(0.5f));
    pool.Update();
    EXPECT_EQ(l.heard.size(), 2u);

    l.Listen();  // subscribing again after a close works as the first time
    Fire(std::make_unique<GameBossHpEvent>(0.5f));
    pool.Update();
    EXPECT_EQ(l.heard.back(), "boss 50");
}

TEST_F(EventSubscriptionsTest, DestructionUnsubscribes) {
    {
        Listener l;
        l.Listen();
        EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 1);
    }
    EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 0);
    EXPECT_EQ(pool.Count(GamenEndEvent::EventId()), 0);
    Fire(std::make_unique<GameBossHpEvent>(0.5f));
    pool.Update();  // would call into the destroyed listener if it were still subscribed
}

TEST_F(EventSubscriptionsTest, TheSameHandlerTwiceIsRefused) {
    Listener l;
    l.Listen();
    EXPECT_FALSE(l.m_Events.Subscribe(&l, &Listener::OnBoss));
    EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 1);
    Fire(std::make_unique<GameBossHpEvent>(1.0f));
    pool.Update();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"boss 100"}));
    // Another listener's same handler is a different subscription.
    Listener other;
    EXPECT_TRUE(other.m_Events.Subscribe(&other, &Listener::OnBoss));
    EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 2);
}

TEST_F(EventSubscriptionsTest, AnOverrideOfASubscribedBaseHandlerIsCalled) {
    LoudListener l;
    l.Listen();
    Fire(std::make_unique<GameBossHpEvent>(0.5f));
    pool.Update();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"loud boss"}));
}

// A form that closes itself from a handler: the rest of that dispatch no longer reaches it.
TEST_F(EventSubscriptionsTest, UnsubscribeAllFromAHandlerStopsTheRestOfTheDispatch) {
    Listener l;
    l.stopOnEnd = true;
    l.Listen();
    Fire(std::make_unique<GamenEndEvent>(GamenEndEvent::OpenType::Panel1));
    Fire(std::make_unique<GameBossHpEvent>(0.5f));
    pool.Update();
    EXPECT_EQ(l.heard, (std::vector<std::string>{"end 1"}));
    EXPECT_EQ(l.m_Events.Count(), 0);
}

TEST_F(EventSubscriptionsTest, WithoutAPoolNothingIsSubscribedAndClosingIsHarmless) {
    GameEntry::Event = nullptr;
    Listener l;
    EXPECT_FALSE(l.m_Events.Subscribe(&l, &Listener::OnBoss));
    EXPECT_EQ(l.m_Events.Count(), 0);
    l.Stop();
}

// When the game entry has been cleared (the framework is going away), closing leaves the pool alone.
TEST_F(EventSubscriptionsTest, AfterTheGameEntryIsClearedClosingDoesNotTouchThePool) {
    Listener l;
    l.Listen();
    GameEntry::Event = nullptr;
    l.Stop();
    EXPECT_EQ(l.m_Events.Count(), 0);
    EXPECT_EQ(pool.Count(GameBossHpEvent::EventId()), 1);  // left for the pool's own shutdown
    pool.Shutdown();
}

}  // namespace
}  // namespace ZorSpace
