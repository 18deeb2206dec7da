#pragma once
// The box around a convex hull shape at a pose, as Bullet works it out, in fewer instructions.
// Internal to the physics module.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace engine::detail {

/// Bullet's hull shape, whose box in its own space (kept by Bullet) can be read. The only hull shape
/// the physics module makes: nothing else about it differs.
class BoxedHullShape : public btConvexHullShape {
public:
    using btConvexHullShape::btConvexHullShape;
    void LocalBox(btVector3& mn, btVector3& mx) const { getCachedLocalAabb(mn, mx); }
};

/// What hull.getNonvirtualAabb(pose, mn, mx, margin) gives, bit for bit: the same sums and products
/// in the same order, three axes at a time (the animated parts' hulls move at every step, and
/// Bullet's scalar code was most of the cost of moving one).
void HullBox(const BoxedHullShape& hull, const btTransform& pose, btScalar margin, btVector3& mn,
             btVector3& mx);

}  // namespace engine::detail
