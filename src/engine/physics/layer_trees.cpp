#include "engine/physics/layer_trees.h"

namespace engine::detail {
namespace {

// How far a box in a tree reaches beyond its own, so that small moves leave the tree alone: an
// animated part moves 5 to 10 cm a step, and the boxes are filed once a search (0.2 m, the
// broadphase's, cost a tenth more on the stress level).
constexpr btScalar kLeafMargin = 1.0f;

}  // namespace

LayerTrees::LayerTrees() {
    // A box that left its tree box goes back in near where it was, a few levels up, not from the
    // root: parts move a little each step, and going down from the root was most of the cost.
    for (btDbvt& tree : trees_)
        tree.m_lkhd = 3;
}

void LayerTrees::Place(Leaf& leaf, int tree, const btVector3& mn, const btVector3& mx, void* data) {
    btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    if (leaf.node && leaf.tree == tree) {
        // A box still inside its tree box leaves the tree alone: the test btDbvt::update makes first,
        // here without the call (most moved boxes at a search are still inside theirs).
        if (!leaf.node->volume.Contain(volume))
            trees_[tree].update(leaf.node, volume, kLeafMargin);
        return;
    }
    Remove(leaf);
    volume.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    leaf.node = trees_[tree].insert(volume, data);
    leaf.tree = tree;
    if (tree < kLayers)
        filled_ |= 1u << tree;
}

void LayerTrees::Remove(Leaf& leaf) {
    if (!leaf.node)
        return;
    trees_[leaf.tree].remove(leaf.node);
    if (leaf.tree < kLayers && !trees_[leaf.tree].m_root)
        filled_ &= ~(1u << leaf.tree);
    leaf.node = nullptr;
    leaf.tree = -1;
}

}  // namespace engine::detail
