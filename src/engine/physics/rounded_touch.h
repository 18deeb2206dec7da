#pragma once
// A cheap overlap answer for a sphere or capsule against a convex hull, the pairs the trigger search
// meets most. Internal to the physics module.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {

enum class QuickTouch { Apart, Overlap, Unsure };

// Width of the band around the touching distance left to the narrow phase: far more than the
// rounding of either answer, far less than any part's size.
inline constexpr btScalar kTouchBand = 1e-3f;

/// Whether a sphere or capsule `x` and a convex hull `y` (either way round) touch, as the narrow
/// phase sees them: the sphere's centre or the capsule's axis grown by its radius, against the hull's
/// points grown by its margin. A few rounds close in on the distance between axis and hull from both
/// sides: a point of the hull and one of the axis give a distance it is no more than, a plane between
/// them one it is no less than. Overlap once the first is under the two roundings less kTouchBand,
/// Apart once the second is over them plus kTouchBand; Unsure when the bounds meet within the band
/// or the rounds run out, and for any other shapes.
QuickTouch QuickRoundedHullTest(const btCollisionObject& x, const btCollisionObject& y);

}  // namespace engine::detail
