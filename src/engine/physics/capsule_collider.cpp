/*
 * Turns radius, height and axis into a Bullet capsule; the setters only mark the shape, and
 * BuildShape reads the fields later.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_shape.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_)
        return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2 || axis == direction_)
        return;
    direction_ = axis;
    ShapeChanged();
}

bool CapsuleCollider::BuildShape(detail::BulletShape& out, const Vec3& scale, bool) const {
    const int a = direction_;
    // The two axes across the capsule share one radius, so the larger scale wins: along y with
    // scale (1, 3, 2), radius 0.5 becomes 1 and height 2 leaves 6 - 2 = 4 straight.
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float radius = std::max(std::abs(radius_) * across, detail::kMinExtent);
    // Bullet's height is the straight part between the two caps.
    const float straight = std::max(std::abs(height_) * scale[a] - 2.0f * radius, 0.0f);
    switch (a) {
        case 0:
            out.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            break;
        case 2:
            out.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            break;
        // Only y is left here, as SetDirection refuses values outside 0 to 2.
        default:
            out.shape = std::make_unique<btCapsuleShape>(radius, straight);
            break;
    }
    return true;
}

}  // namespace engine
