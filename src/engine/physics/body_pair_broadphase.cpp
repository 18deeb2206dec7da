#include "engine/physics/body_pair_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/tree_walk.h"

namespace engine::detail {
namespace {

bool IsDynamic(const btDbvtProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return o && !o->isStaticOrKinematicObject();
}

}  // namespace

// How far a proxy's box in the tree reaches beyond its own box, so that small moves leave the tree
// alone. Bullet's 5 cm made an animated part's box leave its tree box about every other step; its
// moves are 5 to 10 cm a step.
constexpr btScalar kTreeMargin = 0.2f;
// The same for static and kinematic objects, whose boxes only move when Sync moves them.
constexpr btScalar kStillMargin = 1.0f;

BodyPairBroadphase::BodyPairBroadphase() {
    // Neither adding nor moving a proxy searches for pairs; calculateOverlappingPairs does.
    m_deferedcollide = true;
    // Bullet keeps the margin in a global its tree broadphase reads; this is the only one in use.
    gDbvtMargin = kTreeMargin;
    // A box that left its tree box goes back in a few levels above where it was, not from the root:
    // the animated parts move a little each step, and going down from the root was most of the cost.
    for (btDbvt& set : m_sets)
        set.m_lkhd = 3;
}

void BodyPairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet's pass keeps the trees balanced, moves proxies that stood still to the still set and
    // drops pairs whose boxes parted; with its deferred search off it adds no pairs itself.
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_deferedcollide = true;

    for (int stage = 0; stage < STAGECOUNT; ++stage) {
        for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
            if (!IsDynamic(*p))
                continue;
            // A pair of the searching proxy and each leaf its box meets (the pair cache's filter
            // decides). The tree boxes reach well beyond the objects; a pair whose own boxes do not
            // meet has no contact to give.
            auto add = [this, p](const btDbvtNode* leaf) {
                auto* other = static_cast<btDbvtProxy*>(leaf->data);
                if (other == p ||
                    !TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, other->m_aabbMin, other->m_aabbMax))
                    return;
                m_paircache->addOverlappingPair(p, other);
                ++m_newpairs;
            };
            ForEachLeafMeeting(m_sets[DYNAMIC_SET].m_root, p->leaf->volume, add);
            ForEachLeafMeeting(m_sets[FIXED_SET].m_root, p->leaf->volume, add);
        }
    }
}

// Bullet's own setAabb refiles a box that left its tree box altogether without the margin (so it
// leaves again at the next move), and moves a box between its two trees each time it stops and
// starts; neither helps a box that only static and kinematic neighbours never search from.
void BodyPairBroadphase::MoveStillBox(btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    p->m_aabbMin = mn;
    p->m_aabbMax = mx;
    btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    if (p->leaf->volume.Contain(box))
        return;
    box.Expand(btVector3(kStillMargin, kStillMargin, kStillMargin));
    m_sets[p->stage == STAGECOUNT ? FIXED_SET : DYNAMIC_SET].update(p->leaf, box);
    m_needcleanup = true;
}

}  // namespace engine::detail
