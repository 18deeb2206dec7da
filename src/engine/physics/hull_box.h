#pragma once
// The box around a convex hull shape at a pose, as Bullet works it out, in fewer instructions.
// Internal to the physics module.

#include "engine/physics/hull_shape.h"

namespace engine::detail {

/// What hull.getNonvirtualAabb(pose, mn, mx, margin) gives, bit for bit: the same sums and products
/// in the same order, three axes at a time (the animated parts' hulls move at every step, and
/// Bullet's scalar code was most of the cost of moving one).
void HullBox(const HullShape& hull, const btTransform& pose, btScalar margin, btVector3& mn, btVector3& mx);

}  // namespace engine::detail
