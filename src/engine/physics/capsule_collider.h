#pragma once
// A capsule collider: `height` end to end (caps included) along the local axis `direction`
// (0 x, 1 y, 2 z). A height below twice the radius gives a sphere.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    /// 0, 1 or 2 for the local x, y or z axis; other values are ignored.
    void SetDirection(int axis);

    std::string TypeName() const override { return "CapsuleCollider"; }

private:
    bool BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const override;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
