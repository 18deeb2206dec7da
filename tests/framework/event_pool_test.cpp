/*
 * Drives EventPool through its public calls and checks the exact order in which handlers ran. A
 * test subscribes Listener objects under an event id, hands ownership of NoteEvent objects to Fire
 * or FireNow, and calls Update to deliver what was queued. Each Listener call appends a string
 * such as "a:1" to the fixture's log through g_log, so one expected vector states who heard what
 * and in which order. Changes made in the middle of a delivery, such as unsubscribing or firing
 * again, are put into a Listener's extra callback.
 */
#include "framework/event_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace framework {
namespace {

// Set only while an EventPoolTest exists. Listener's handlers use it without a null check, so they
// must not run outside that fixture.
std::vector<std::string>* g_log = nullptr;

class NoteEvent final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NoteEvent>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        text.clear();
        ++clears;
    }
    std::string text;
    // Shared by all tests in the process and never reset, so a test has to compare against a value
    // it read beforehand, not against zero.
    static inline int clears = 0;
};

// No object of this type is made here; it only supplies a second event id.
class OtherEvent final : public GameEventArgs {
public:
    int Id() const override { return EventIdOf<OtherEvent>(); }
};

std::unique_ptr<NoteEvent> Note(std::string text) {
    auto e = std::make_unique<NoteEvent>();
    e->text = std::move(text);
    return e;
}

struct Listener {
    std::string name;
    EventPool* pool = nullptr;
    // Runs after the log entry is written, so a delivery is recorded even when this callback
    // throws or changes the subscriptions.
    std::function<void(const NoteEvent&)> extra;
    EventSender lastSender = nullptr;
    void OnNote(EventSender sender, const GameEventArgs& e) {
        lastSender = sender;
        // The cast is unchecked, so OnNote may only be subscribed under NoteEvent's id. OnOther
        // ignores its argument and can be subscribed under either id.
        const auto& n = static_cast<const NoteEvent&>(e);
        g_log->push_back(name + ":" + n.text);
        if (extra)
            extra(n);
    }
    void OnOther(EventSender, const GameEventArgs&) { g_log->push_back(name + ":other"); }
};

class EventPoolTest : public ::testing::Test {
protected:
    EventPoolTest() { g_log = &log; }
    ~EventPoolTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    EventPool pool;
};

TEST_F(EventPoolTest, QueuedEventsArriveAtTheNextDispatchInFiringOrder) {
    Listener a{"a"};
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Fire(nullptr, Note("1"));
    pool.Fire(nullptr, Note("2"));
    EXPECT_TRUE(log.empty()) << "Fire must return before any handler runs";
    EXPECT_EQ(pool.QueuedCount(), 2u);
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"}));
    pool.Update();
    EXPECT_EQ(log.size(), 2u) << "an event is delivered once";
}

// Handlers are looked up when Update runs, not when Fire is called: early was subscribed at firing
// time yet hears nothing, while late hears an event older than its subscription.
TEST_F(EventPoolTest, DeliveryGoesToHandlersSubscribedAtDeliveryTime) {
    Listener early{"early"}, late{"late"};
    pool.Subscribe(NoteEvent::EventId(), &early, &Listener::OnNote);
    pool.Fire(nullptr, Note("x"));
    pool.Unsubscribe(NoteEvent::EventId(), &early, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &late, &Listener::OnNote);
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"late:x"}));
}

// Because "second" waits for another Update, a handler that fires its own event type again cannot
// keep a single Update running forever.
TEST_F(EventPoolTest, EventsFiredByHandlersWaitForTheNextDispatch) {
    Listener a{"a"};
    a.extra = [&](const NoteEvent& e) {
        if (e.text == "first")
            pool.Fire(nullptr, Note("second"));
    };
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Fire(nullptr, Note("first"));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:first"}));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "a:second"}));
}

TEST_F(EventPoolTest, UnsubscribingDuringADispatchTakesEffectAtOnce) {
    Listener a{"a"}, b{"b"}, c{"c"};
    a.extra = [&](const NoteEvent&) { pool.Unsubscribe(NoteEvent::EventId(), &b, &Listener::OnNote); };
    // c subscribes a new handler mid-delivery: it hears only the events after this one.
    c.extra = [&](const NoteEvent& e) {
        if (e.text == "1")
            pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnOther);
    };
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &b, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &c, &Listener::OnNote);
    pool.Fire(nullptr, Note("1"));
    // Both events are queued before one Update, so changes made during event 1 show in event 2.
    // Event 1: a removes b before b's turn, then c adds a's OnOther, which misses this event.
    // Event 2: a, c, then the new handler, last because it subscribed last.
    pool.Fire(nullptr, Note("2"));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "a:2", "c:2", "a:other"}));
    EXPECT_FALSE(pool.Check(NoteEvent::EventId(), EventHandler(&b, &Listener::OnNote)));
    // What remains is a's OnNote, c's OnNote and a's OnOther.
    EXPECT_EQ(pool.Count(NoteEvent::EventId()), 3);
}

// Removing the running handler moves the later ones forward in the list; b must still get event 1,
// and a must be gone by event 2.
TEST_F(EventPoolTest, AHandlerUnsubscribingItselfDoesNotSkipTheNext) {
    Listener a{"a"}, b{"b"};
    a.extra = [&](const NoteEvent&) { pool.Unsubscribe(NoteEvent::EventId(), &a, &Listener::OnNote); };
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &b, &Listener::OnNote);
    pool.Fire(nullptr, Note("1"));
    pool.Fire(nullptr, Note("2"));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventPoolTest, EventsNobodyListensToAreDroppedAndRecycled) {
    Listener a{"a"};
    pool.Subscribe(EventIdOf<OtherEvent>(), &a, &Listener::OnOther);
    int clears = NoteEvent::clears;
    pool.Fire(nullptr, Note("lost"));
    pool.Update();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(NoteEvent::clears, clears + 1);
    EXPECT_EQ(pool.QueuedCount(), 0u);
    // The recycled object comes back, cleared, from the reference pool.
    auto again = ReferencePool::Acquire<NoteEvent>();
    EXPECT_TRUE(again->text.empty());
}

TEST_F(EventPoolTest, DeliveredEventsAreClearedAfterEveryHandlerSawThem) {
    Listener a{"a"}, b{"b"};
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &b, &Listener::OnNote);
    // If the event were cleared between the two handlers, the second entry would be "b:" with no
    // text.
    pool.Fire(nullptr, Note("full"));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:full", "b:full"}));
}

TEST_F(EventPoolTest, FireNowDeliversBeforeReturning) {
    Listener a{"a"};
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Fire(nullptr, Note("queued"));
    // FireNow bypasses the queue, so "now" overtakes the older "queued", which stays there until
    // Update.
    pool.FireNow(nullptr, Note("now"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:now"}));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:now", "a:queued"}));
}

TEST_F(EventPoolTest, HandlerIdentityIsObjectAndFunction) {
    testing_support::LogCapture capture;
    Listener a{"a"}, b{"b"};
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);  // refused
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnOther);
    pool.Subscribe(NoteEvent::EventId(), &b, &Listener::OnNote);
    // Counted are a with OnNote, a with OnOther and b with OnNote; the repeated pair adds nothing
    // and is only logged.
    EXPECT_EQ(pool.Count(NoteEvent::EventId()), 3);
    EXPECT_TRUE(capture.Contains("already subscribed"));
    EXPECT_TRUE(pool.Check(NoteEvent::EventId(), EventHandler(&b, &Listener::OnNote)));
    EXPECT_FALSE(pool.Check(EventIdOf<OtherEvent>(), EventHandler(&b, &Listener::OnNote)));
    EXPECT_FALSE(pool.Unsubscribe(EventIdOf<OtherEvent>(), &a, &Listener::OnNote));

    static int calls = 0;
    EventHandler::Function fn = [](EventSender, const GameEventArgs&) { ++calls; };
    pool.Subscribe(NoteEvent::EventId(), fn);
    EXPECT_TRUE(pool.Check(NoteEvent::EventId(), fn));
    pool.FireNow(nullptr, Note("x"));
    EXPECT_EQ(calls, 1);
}

TEST_F(EventPoolTest, SenderReachesHandlersAndAThrowingHandlerSparesTheOthers) {
    testing_support::LogCapture capture;
    int owner = 0;
    Listener a{"a"}, b{"b"};
    a.extra = [](const NoteEvent&) { throw std::runtime_error("boom"); };
    pool.Subscribe(NoteEvent::EventId(), &a, &Listener::OnNote);
    pool.Subscribe(NoteEvent::EventId(), &b, &Listener::OnNote);
    // The sender is only compared by address, so a plain int will do. Handler a logs "a:x" before
    // it throws, which is why both entries are expected; the exception ends up in the log and does
    // not leave Update.
    pool.Fire(&owner, Note("x"));
    pool.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:x"}));
    EXPECT_EQ(b.lastSender, &owner);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST(EventIdOf, IsDistinctPerTypeAndStable) {
    EXPECT_NE(EventIdOf<NoteEvent>(), EventIdOf<OtherEvent>());
    EXPECT_EQ(EventIdOf<NoteEvent>(), NoteEvent::EventId());
}

}  // namespace
}  // namespace framework
