#pragma once
// Base of the collision shapes. A collider on an active object is hit by rays and sensed by triggers;
// under a Rigidbody it belongs to that body, otherwise it is static and follows its transform.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

namespace detail {
struct BulletShape;
struct ColliderRec;
struct PhysicsState;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger senses overlaps (OnTriggerEnter) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// The enabled Rigidbody on this object or its nearest ancestor that has one; null for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() final;
    void OnDisable() final;
    /// Shape parameters changed: the shape is rebuilt before the next physics step.
    void ShapeChanged();

private:
    friend struct detail::PhysicsState;
    /// Builds the shape at the object's world scale (absolute values). `convexOnly` asks for a convex
    /// shape (triggers and parts of moving bodies). Returns false when there is nothing to build yet.
    virtual bool BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const = 0;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
