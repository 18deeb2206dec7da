#pragma once
// A body the physics engine moves. Dynamic bodies fall, collide and take forces, and write their pose
// back to the transform after each step; kinematic ones follow their transforms (each move a jump)
// and push dynamic ones out of their way.
// Every collider on the object and below it (down to the next Rigidbody) belongs to the body.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace detail {
struct BodyRec;
struct PhysicsState;
}  // namespace detail

/// How AddForce's vector is applied.
enum class ForceMode {
    Force,           // a force in newtons, applied over one fixed step (Δv = F / mass × step)
    Acceleration,    // an acceleration over one fixed step, whatever the mass
    Impulse,         // an instant impulse (Δv = F / mass)
    VelocityChange,  // an instant change of velocity, whatever the mass
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    /// Mass in kilograms; values below 1e-7 are raised to it.
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    /// Linear velocity of a dynamic body (zero for a kinematic one).
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);

    /// Adds a force at the centre of mass, applied in the next physics step. Ignored while kinematic.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    std::string TypeName() const override { return "Rigidbody"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsState;
    void Changed();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    Vec3 velocity_{0.0f};
    // Forces wait for the next step: the body may only become dynamic then.
    Vec3 pendingForce_{0.0f};
    Vec3 pendingAcceleration_{0.0f};
    Vec3 pendingVelocityChange_{0.0f};
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace engine
