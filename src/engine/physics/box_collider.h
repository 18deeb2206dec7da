#pragma once
// A box collider: `size` along the object's local axes around `center`.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size);

    std::string TypeName() const override { return "BoxCollider"; }

private:
    bool BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const override;

    Vec3 size_{1.0f};
};

}  // namespace engine
