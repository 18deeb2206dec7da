/*
 * Turns a size and world scale into a Bullet box; a changed size only marks the shape for
 * rebuilding.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_shape.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    if (size == size_)
        return;
    size_ = size;
    ShapeChanged();
}

bool BoxCollider::BuildShape(detail::BulletShape& out, const Vec3& scale, bool) const {
    // Half extents: size 2 at scale 3 gives 3.
    const Vec3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vec3(detail::kMinExtent));
    out.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    return true;
}

}  // namespace engine
