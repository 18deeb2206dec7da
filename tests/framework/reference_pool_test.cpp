#include "framework/reference_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/event_pool.h"

namespace framework {
namespace {

// Each test has types of its own: the pool is one for the whole process.
template <int Tag>
class Counted final : public Reference {
public:
    void Clear() override { ++clears; }
    static inline int clears = 0;
};

template <int Tag>
class TickEvent final : public GameEventArgs {
public:
    int Id() const override { return EventIdOf<TickEvent>(); }
};

TEST(ReferencePool, RecyclesWhatItMadeWithoutMakingMore) {
    using T = Counted<1>;
    std::vector<std::unique_ptr<T>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(ReferencePool::Acquire<T>());
    EXPECT_EQ(ReferencePool::CreatedCount<T>(), 3u);
    for (auto& o : held)
        ReferencePool::Release(std::move(o));
    EXPECT_EQ(ReferencePool::FreeCount<T>(), 3u);
    EXPECT_EQ(T::clears, 3);
    for (int round = 0; round < 100; ++round) {
        for (auto& o : held)
            o = ReferencePool::Acquire<T>();
        for (auto& o : held)
            ReferencePool::Release(std::move(o));
    }
    EXPECT_EQ(ReferencePool::CreatedCount<T>(), 3u);
    EXPECT_EQ(ReferencePool::FreeCount<T>(), 3u);
}

TEST(ReferencePool, ObjectsMadeElsewhereAreClearedAndDeletedNotPiledUp) {
    using Never = Counted<2>;
    for (int i = 0; i < 1000; ++i)
        ReferencePool::Release(std::make_unique<Never>());
    EXPECT_EQ(Never::clears, 1000);
    EXPECT_EQ(ReferencePool::FreeCount<Never>(), 0u);

    // A type the pool made two of keeps two, however many more come from outside.
    using Some = Counted<3>;
    auto a = ReferencePool::Acquire<Some>();
    auto b = ReferencePool::Acquire<Some>();
    for (int i = 0; i < 1000; ++i)
        ReferencePool::Release(std::make_unique<Some>());
    ReferencePool::Release(std::move(a));
    ReferencePool::Release(std::move(b));
    EXPECT_EQ(ReferencePool::FreeCount<Some>(), 2u);
}

TEST(ReferencePool, KeepsNoMoreThanTheLimitAndClearAllEmptiesIt) {
    using T = Counted<4>;
    std::vector<std::unique_ptr<T>> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(ReferencePool::Acquire<T>());
    ReferencePool::SetMaxFreePerType(2);
    for (auto& o : held)
        ReferencePool::Release(std::move(o));
    EXPECT_EQ(ReferencePool::FreeCount<T>(), 2u);
    ReferencePool::SetMaxFreePerType(16384);
    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::FreeCount<T>(), 0u);
    // Emptied, the pool makes afresh and recycles up to what it made in all.
    held.clear();
    for (int i = 0; i < 5; ++i)
        held.push_back(ReferencePool::Acquire<T>());
    EXPECT_EQ(ReferencePool::CreatedCount<T>(), 10u);
    for (auto& o : held)
        ReferencePool::Release(std::move(o));
    EXPECT_EQ(ReferencePool::FreeCount<T>(), 5u);
}

// The long-run fault: every event a game makes with std::make_unique and fires is released into the
// pool after delivery; kept, they grew the heap by one object per event, level after level.
int g_ticksHeard = 0;

TEST(ReferencePool, FiredEventsDoNotPileUpOverManyFrames) {
    EventPool events;
    events.Subscribe(EventIdOf<TickEvent<1>>(),
                     EventHandler([](EventSender, const GameEventArgs&) { ++g_ticksHeard; }));
    for (int frame = 0; frame < 2000; ++frame) {
        events.Fire(nullptr, std::make_unique<TickEvent<1>>());
        events.Fire(nullptr, ReferencePool::Acquire<TickEvent<2>>());
        events.Update();
    }
    EXPECT_EQ(g_ticksHeard, 2000);
    EXPECT_EQ(ReferencePool::FreeCount<TickEvent<1>>(), 0u);
    // The pooled event is made once and comes back every frame.
    EXPECT_EQ(ReferencePool::CreatedCount<TickEvent<2>>(), 1u);
    EXPECT_EQ(ReferencePool::FreeCount<TickEvent<2>>(), 1u);
}

}  // namespace
}  // namespace framework
