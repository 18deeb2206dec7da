#pragma once
// Cutting a convex hull's points down to the few the contact and ray code can afford. Internal to
// the physics module.

#include <LinearMath/btVector3.h>

#include <array>
#include <cstddef>
#include <vector>

namespace engine::detail {

// Most points a hull keeps. The contact and ray code looks at every point of a hull for each support
// direction, so a part's hull of 187 points costs six times one of 32; a hull of 32 well-chosen
// points stays within a few millimetres of the full one on a monster's part.
inline constexpr std::size_t kMaxHullPoints = 32;

// The directions the reduction measures its loss in: a spiral of points about evenly spread over the
// unit sphere, kept as three rows of coordinates so that the loops over them vectorise.
inline constexpr std::size_t kDirectionCount = 256;
struct HullDirections {
    alignas(32) std::array<btScalar, kDirectionCount> x;
    alignas(32) std::array<btScalar, kDirectionCount> y;
    alignas(32) std::array<btScalar, kDirectionCount> z;
};
const HullDirections& ReductionDirections();

/// Cuts `points` down to at most kMaxHullPoints of its own points, in their order. It keeps the
/// extremes along the six axes (so the box stays), then adds, one at a time, the point farthest out
/// in the direction where the kept points fall shortest of all of them, until that shortfall is
/// under a millimetre. A point's reach along a direction is x*dx + y*dy + z*dz summed in that order;
/// of points reaching equally far the first counts (so a later copy of a point, bit for bit, is never
/// picked, and copies are left out of the search).
void ReduceHull(std::vector<btVector3>& points);

/// Whether ReduceHull may use AVX where the machine has it (it does unless told otherwise); SSE2's
/// four lanes otherwise. The answers are the same bit for bit: tests check both.
void AllowAvxInHullReduction(bool allow);

}  // namespace engine::detail
