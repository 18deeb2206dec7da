/*
 * Keeps a body's settings and the pushes it gathers on the component, and reaches the simulation
 * through rec_, which may be null. Setters store the value and mark the record dirty instead of
 * touching Bullet; SetVelocity alone also writes to the live body. AddForce only adds to pending
 * sums.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (rec_)
        rec_->state->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = world().Service<PhysicsWorld>())
        physics->state_->Register(*this);
}

void Rigidbody::OnDisable() {
    // Drops pushes not yet applied, so they cannot act after a later enable; velocity_ is kept.
    pendingForce_ = pendingAcceleration_ = pendingVelocityChange_ = Vec3(0.0f);
    if (rec_)
        rec_->state->Unregister(*this);
}

void Rigidbody::Changed() {
    if (rec_)
        rec_->dirty = true;
}

void Rigidbody::SetMass(float mass) {
    // Zero, negative, NaN and infinite masses all become 1e-7, which keeps the division in
    // AddForce finite for ordinary impulses.
    mass = std::isfinite(mass) ? std::max(mass, 1e-7f) : 1e-7f;
    if (mass == mass_)
        return;
    mass_ = mass;
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (kinematic)
        pendingForce_ = pendingAcceleration_ = pendingVelocityChange_ = velocity_ = Vec3(0.0f);
    Changed();
    // Its colliders move between the body's compound and standing alone.
    if (rec_)
        rec_->state->bodiesChanged = true;
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_)
        return;
    useGravity_ = use;
    Changed();
}

Vec3 Rigidbody::velocity() const {
    // The simulation changes the live body's velocity, while velocity_ holds only what was last
    // stored here.
    if (rec_ && rec_->body) {
        const btVector3& v = rec_->body->getLinearVelocity();
        return Vec3(v.x(), v.y(), v.z());
    }
    return isKinematic_ ? Vec3(0.0f) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (isKinematic_)
        return;
    velocity_ = velocity;
    if (rec_ && rec_->body) {
        // Bullet does not move a sleeping body, so it is woken first.
        rec_->body->activate(true);
        rec_->body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_ || !isActiveAndEnabled())
        return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // Uses the mass at the time of the call: impulse 10 on mass 2 adds 5, whatever SetMass
            // does later.
            pendingVelocityChange_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

}  // namespace engine
