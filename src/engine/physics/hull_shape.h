#pragma once
// The hull shape the physics module makes. Internal to the physics module.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <vector>

namespace engine::detail {

/// The shape type HullShape reports. Bullet pairs it with every shape as it pairs its own hulls (the
/// general convex code, which is what a hull gets anyway), and its support search asks the shape
/// itself, through the virtual call, instead of running its own loop over the points.
inline constexpr int kHullShapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;

/// Bullet's hull shape with two things added: its box in its own space (kept by Bullet) can be read,
/// and the point farthest along a direction is found eight points at a time with AVX, where the
/// machine has it, and four with SSE2 otherwise. That search is the contact code's inner loop (GJK
/// asks about thirty times per run, over all of a hull's points). It gives Bullet's answer bit for
/// bit: each point's reach is x*dx + y*dy + z*dz in single precision, summed in that order, and of
/// equal reaches the first point counts. Margin, box, scaling and the batched search are Bullet's.
/// The points are fixed once made (no addPoint).
class HullShape : public btConvexHullShape {
public:
    HullShape(const btScalar* points, int count, int stride = sizeof(btVector3));

    void LocalBox(btVector3& mn, btVector3& mx) const { getCachedLocalAabb(mn, mx); }

    /// The point farthest along `dir` (which is scaled as Bullet scales it), scaled.
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& dir) const override;

private:
    using btConvexHullShape::addPoint;

    /// Index of the first unscaled point farthest along `dir`, or 0 when no reach is above minus
    /// infinity (a direction with NaNs), as Bullet has it.
    int Farthest(const btVector3& dir) const;

    // The unscaled points in groups of width_ (8 or 4): width_ x, width_ y and width_ z each; the
    // last group filled up with copies of the first point, which can never come before it.
    std::vector<btScalar> lanes_;
    int width_ = 4;
};

/// Whether hull shapes made from now on may search with AVX where the machine has it (they do unless
/// told otherwise). The answers are the same bit for bit: tests check both.
void AllowAvxInHullShapes(bool allow);

/// The shape as a Bullet hull, if it is one (ours or Bullet's own); null otherwise.
inline const btConvexHullShape* AsHull(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == kHullShapeType || type == CONVEX_HULL_SHAPE_PROXYTYPE
               ? static_cast<const btConvexHullShape*>(&shape)
               : nullptr;
}

}  // namespace engine::detail
