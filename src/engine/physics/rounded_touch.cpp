#include "engine/physics/rounded_touch.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/hull_shape.h"

namespace engine::detail {
namespace {

// The axis of a sphere (one point) or capsule in world space, and its radius; false for any other
// shape, and for a capsule whose margin is not its radius (then its core is not the bare axis).
bool RoundedAxis(const btCollisionObject& o, btVector3& a, btVector3& b, btScalar& radius) {
    const btCollisionShape& shape = *o.getCollisionShape();
    const btTransform& pose = o.getWorldTransform();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape&>(shape).getRadius();
        a = b = pose.getOrigin();
        return true;
    }
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
        return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    radius = capsule.getRadius();
    if (capsule.getMargin() != radius)
        return false;
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    a = pose * half;
    b = pose * -half;
    return true;
}

btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    if (length2 <= btScalar(0))
        return a;
    const btScalar t = std::clamp((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
    return a + ab * t;
}

QuickTouch Test(const btCollisionObject& round, const btCollisionObject& hullObject) {
    btVector3 a, b;
    btScalar radius;
    const btConvexHullShape* asHull = AsHull(*hullObject.getCollisionShape());
    if (!asHull || !RoundedAxis(round, a, b, radius))
        return QuickTouch::Unsure;
    const btConvexHullShape& hull = *asHull;
    const int count = hull.getNumPoints();
    if (count == 0)
        return QuickTouch::Unsure;
    // In the hull's frame, where its points are its unscaled points times its scaling.
    const btTransform toHull = hullObject.getWorldTransform().inverse();
    a = toHull * a;
    b = toHull * b;
    const btVector3 scaling = hull.getLocalScaling();
    const btVector3* points = hull.getUnscaledPoints();
    const btScalar reach = radius + hull.getMargin();
    const btScalar near = reach - kTouchBand;
    const btScalar far = reach + kTouchBand;

    // w runs from a point of the hull to a point of the axis, so |w| is never less than their
    // distance; along w, the hull's furthest point and the axis's nearest end bound it from below.
    // Each round moves w towards the pair those two make, to the shortest w between.
    btVector3 middle(0, 0, 0);
    for (int i = 0; i < count; ++i)
        middle += points[i] * scaling;
    middle /= btScalar(count);
    btVector3 w = ClosestOnSegment(a, b, middle) - middle;
    constexpr int kRounds = 24;
    for (int pass = 0; pass < kRounds; ++pass) {
        const btScalar length2 = w.length2();
        if (length2 < near * near)
            return QuickTouch::Overlap;
        btScalar top = -BT_LARGE_FLOAT;
        btVector3 support(0, 0, 0);
        for (int i = 0; i < count; ++i) {
            const btVector3 p = points[i] * scaling;
            const btScalar along = p.dot(w);
            if (along > top) {
                top = along;
                support = p;
            }
        }
        const btVector3 end = a.dot(w) <= b.dot(w) ? a : b;
        const btVector3 v = end - support;
        const btScalar length = std::sqrt(length2);
        const btScalar gap = v.dot(w) / length;
        if (gap > far)
            return QuickTouch::Apart;
        // Bounds this close cannot leave the band.
        if (length - gap < kTouchBand)
            return QuickTouch::Unsure;
        const btVector3 step = v - w;
        const btScalar step2 = step.length2();
        if (step2 <= btScalar(0))
            return QuickTouch::Unsure;
        w += step * std::clamp(-w.dot(step) / step2, btScalar(0), btScalar(1));
    }
    return QuickTouch::Unsure;
}

}  // namespace

QuickTouch QuickRoundedHullTest(const btCollisionObject& x, const btCollisionObject& y) {
    const QuickTouch answer = Test(x, y);
    return answer != QuickTouch::Unsure ? answer : Test(y, x);
}

}  // namespace engine::detail
