#pragma once
// A sphere collider; a non-uniform scale takes its largest axis.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    std::string TypeName() const override { return "SphereCollider"; }

private:
    bool BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const override;

    float radius_ = 0.5f;
};

}  // namespace engine
