#pragma once
// Bullet's tree broadphase, made to look for pairs only around dynamic bodies. Internal to the
// physics module.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine::detail {

/// The physics world lets Bullet's contact pipeline see only pairs with a dynamic body: static and
/// kinematic colliders and triggers never meet each other there (trigger overlaps are found apart).
/// Bullet's own search, every moved box's tree against the others', spends most of its time on the
/// animated kinematic parts overlapping one another; this one asks the trees only around each
/// dynamic body that moved lately (a body asleep in the still set has the pairs it had).
class BodyPairBroadphase : public btDbvtBroadphase {
public:
    BodyPairBroadphase();
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    /// Moves the box of a static or kinematic object's proxy. A box still inside its tree box leaves
    /// the tree alone, and one that left it is filed again with the margin around it.
    void MoveStillBox(btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx);
};

}  // namespace engine::detail
