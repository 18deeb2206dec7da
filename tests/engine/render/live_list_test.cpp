#include "engine/render/live_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Item {
    bool listed = false;
};

// The count moves with every item that joins or leaves, and only then, the count of removals with
// those that leave; one that leaves takes nothing else's place in the order.
TEST(LiveList, CountsEachJoinAndLeaveAndKeepsTheOrder) {
    LiveList<Item> list;
    Item a, b, c;
    std::uint64_t changes = LiveList<Item>::Changes();
    std::uint64_t removals = LiveList<Item>::Removals();
    auto moved = [&] {
        const std::uint64_t now = LiveList<Item>::Changes();
        const bool did = now != changes;
        changes = now;
        return did;
    };
    auto left = [&] {
        const std::uint64_t now = LiveList<Item>::Removals();
        const bool did = now != removals;
        removals = now;
        return did;
    };
    list.Add(&a, a.listed);
    list.Add(&b, b.listed);
    list.Add(&c, c.listed);
    EXPECT_TRUE(moved());
    EXPECT_FALSE(left()) << "only joined";
    list.Add(&b, b.listed);  // listed already
    EXPECT_FALSE(moved());
    list.Remove(&b, b.listed);
    EXPECT_TRUE(moved());
    EXPECT_TRUE(left());
    EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &c}));
    list.Remove(&b, b.listed);  // gone already
    EXPECT_FALSE(moved());
    EXPECT_FALSE(left());
    // Leaving and joining again ends where it began, but the count says it moved.
    list.Remove(&c, c.listed);
    list.Add(&c, c.listed);
    EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &c}));
    EXPECT_TRUE(moved());
}

}  // namespace
}  // namespace engine
