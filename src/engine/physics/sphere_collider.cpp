/*
 * Builds a Bullet sphere from the radius and scale, and signals a shape change only when a
 * different radius is set.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_shape.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    ShapeChanged();
}

bool SphereCollider::BuildShape(detail::BulletShape& out, const Vec3& scale, bool) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    // Radius -0.5 at scale (1, 3, 2) gives 1.5; radius 0 gives kMinExtent.
    out.shape = std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, detail::kMinExtent));
    return true;
}

}  // namespace engine
