#pragma once
// The boxes of the colliders standing alone in Bullet, one tree per layer, and of the dynamic bodies
// in one more, so that a trigger searches only the layers its row of the collision matrix meets.
// Internal to the physics module.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <bit>
#include <cstdint>

#include "engine/physics/tree_walk.h"

namespace engine::detail {

class LayerTrees {
public:
    /// Where one collider's or body's box is filed.
    struct Leaf {
        btDbvtNode* node = nullptr;
        int tree = -1;
    };
    static constexpr int kLayers = 32;
    static constexpr int kBodies = kLayers;  // the tree of the dynamic bodies

    LayerTrees();

    /// Files the box [mn, mx] in `tree` (a layer, or kBodies), moving it there if it was elsewhere.
    void Place(Leaf& leaf, int tree, const btVector3& mn, const btVector3& mx, void* data);
    void Remove(Leaf& leaf);
    /// Calls `visit(leaf)` for each leaf whose tree box meets [mn, mx], in the layers of `layers` (in
    /// their order) and then the bodies' tree.
    template <typename Visit>
    void Query(std::uint32_t layers, const btVector3& mn, const btVector3& mx, Visit&& visit) const {
        const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
        // Empty trees have nothing to give: most layers a trigger meets hold nothing.
        for (std::uint32_t rest = layers & filled_; rest != 0; rest &= rest - 1)
            ForEachLeafMeeting(trees_[std::countr_zero(rest)].m_root, volume, visit);
        ForEachLeafMeeting(trees_[kBodies].m_root, volume, visit);
    }

private:
    btDbvt trees_[kLayers + 1];
    std::uint32_t filled_ = 0;  // the layers' trees holding a box
};

}  // namespace engine::detail
