#include "engine/render/live_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Item {
    bool listed = false;
};

// The count moves with every item that joins or leaves, and only then; one that leaves takes
// nothing else's place in the order.
TEST(LiveList, CountsEachJoinAndLeaveAndKeepsTheOrder) {
    LiveList<Item> list;
    Item a, b, c;
    std::uint64_t changes = LiveList<Item>::Changes();
    auto moved = [&] {
        const std::uint64_t now = LiveList<Item>::Changes();
        const bool did = now != changes;
        changes = now;
        return did;
    };
    list.Add(&a, a.listed);
    list.Add(&b, b.listed);
    list.Add(&c, c.listed);
    EXPECT_TRUE(moved());
    list.Add(&b, b.listed);  // listed already
    EXPECT_FALSE(moved());
    list.Remove(&b, b.listed);
    EXPECT_TRUE(moved());
    EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &c}));
    list.Remove(&b, b.listed);  // gone already
    EXPECT_FALSE(moved());
    // Leaving and joining again ends where it began, but the count says it moved.
    list.Remove(&c, c.listed);
    list.Add(&c, c.listed);
    EXPECT_EQ(list.items(), (std::vector<Item*>{&a, &c}));
    EXPECT_TRUE(moved());
}

}  // namespace
}  // namespace engine
