#pragma once
// A convex hull shrunk by a margin, worked out from the hull's own faces. Internal to the physics
// module.

#include <LinearMath/btVector3.h>

#include <vector>

namespace engine::detail {

/// The convex hull of `points` with every face moved inward by `amount`, as Bullet's
/// btConvexHullComputer::compute(points, ..., amount, clampAmount) gives it, at a fraction of the cost
/// (its shrink works in 128-bit integers; this one clips the hull by its moved planes in double).
///
/// The amount is cut to clampAmount times the least distance from the hull's centre (the centre of its
/// volume) to a face, when clampAmount is above 0. As in Bullet, each face moves by a whole number of
/// steps of the grid Bullet builds the hull on (the points' box in 10216 steps along each axis), each
/// axis of the move rounded towards zero, so that the faces land where Bullet's do.
///
/// Returns the amount, with the shrunk hull's corners in `vertices`; 0 with the hull's own corners when
/// the hull has no volume (flat, a line, a point; Bullet does not shrink those either); a negative
/// amount with `vertices` empty when nothing is left of it.
btScalar ShrunkHull(const std::vector<btVector3>& points, btScalar amount, btScalar clampAmount,
                    std::vector<btVector3>& vertices);

}  // namespace engine::detail
