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
};

}  // namespace engine::detail
