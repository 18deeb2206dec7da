#include "engine/physics/body_pair_broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {
namespace {

bool IsDynamic(const btDbvtProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return o && !o->isStaticOrKinematicObject();
}

// Adds a pair of the searching proxy and each leaf its box meets (the pair cache's filter decides).
struct PairAdder : btDbvt::ICollide {
    explicit PairAdder(btDbvtBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == proxy)
            return;
        broadphase.m_paircache->addOverlappingPair(proxy, other);
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy* proxy = nullptr;
};

}  // namespace

// How far a proxy's box in the tree reaches beyond its own box, so that small moves leave the tree
// alone. Bullet's 5 cm made an animated part's box leave its tree box about every other step; its
// moves are 5 to 10 cm a step.
constexpr btScalar kTreeMargin = 0.2f;

BodyPairBroadphase::BodyPairBroadphase() {
    // Neither adding nor moving a proxy searches for pairs; calculateOverlappingPairs does.
    m_deferedcollide = true;
    // Bullet keeps the margin in a global its tree broadphase reads; this is the only one in use.
    gDbvtMargin = kTreeMargin;
}

void BodyPairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet's pass keeps the trees balanced, moves proxies that stood still to the still set and
    // drops pairs whose boxes parted; with its deferred search off it adds no pairs itself.
    m_deferedcollide = false;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    m_deferedcollide = true;

    PairAdder adder(*this);
    for (int stage = 0; stage < STAGECOUNT; ++stage) {
        for (btDbvtProxy* p = m_stageRoots[stage]; p; p = p->links[1]) {
            if (!IsDynamic(*p))
                continue;
            adder.proxy = p;
            m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, p->leaf->volume, adder);
            m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, p->leaf->volume, adder);
        }
    }
}

}  // namespace engine::detail
