// The trigger search's trees: a query finds what is filed in the layers asked for, as boxes come,
// move between layers and go (a tree emptied and filled again is searched again).

#include "engine/physics/layer_trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine::detail {
namespace {

std::vector<int> Found(const LayerTrees& trees, std::uint32_t layers, const btVector3& mn,
                       const btVector3& mx) {
    std::vector<int> found;
    trees.Query(layers, mn, mx,
                [&](const btDbvtNode* leaf) { found.push_back(*static_cast<int*>(leaf->data)); });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(LayerTreesTest, QueriesSeeBoxesComeMoveAndGo) {
    LayerTrees trees;
    int ids[] = {0, 1, 2, 3};
    LayerTrees::Leaf leaves[4];
    const btVector3 lo(-1, -1, -1), hi(1, 1, 1);
    trees.Place(leaves[0], 3, lo, hi, &ids[0]);
    trees.Place(leaves[1], 5, lo, hi, &ids[1]);
    trees.Place(leaves[2], LayerTrees::kBodies, lo, hi, &ids[2]);
    trees.Place(leaves[3], 5, btVector3(10, 10, 10), btVector3(11, 11, 11), &ids[3]);
    const std::uint32_t both = (1u << 3) | (1u << 5);
    EXPECT_EQ(Found(trees, both, lo, hi), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Found(trees, 1u << 3, lo, hi), (std::vector<int>{0, 2}));  // the bodies' tree always
    EXPECT_EQ(Found(trees, ~0u, btVector3(9, 9, 9), btVector3(12, 12, 12)), (std::vector<int>{3}));

    // Layer 3 emptied, then filled again by a box moving there from layer 5.
    trees.Remove(leaves[0]);
    EXPECT_EQ(Found(trees, both, lo, hi), (std::vector<int>{1, 2}));
    trees.Place(leaves[1], 3, lo, hi, &ids[1]);
    EXPECT_EQ(Found(trees, 1u << 3, lo, hi), (std::vector<int>{1, 2}));
    EXPECT_EQ(Found(trees, 1u << 5, lo, hi), (std::vector<int>{2}));
    // Layer 5 still holds the far box after losing the near one.
    EXPECT_EQ(Found(trees, 1u << 5, btVector3(9, 9, 9), btVector3(12, 12, 12)), (std::vector<int>{3}));
    trees.Remove(leaves[3]);
    trees.Place(leaves[0], 5, lo, hi, &ids[0]);
    EXPECT_EQ(Found(trees, 1u << 5, lo, hi), (std::vector<int>{0, 2}));
    for (LayerTrees::Leaf& leaf : leaves)
        trees.Remove(leaf);
    EXPECT_TRUE(Found(trees, ~0u, lo, hi).empty());
}

}  // namespace
}  // namespace engine::detail
