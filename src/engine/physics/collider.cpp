/*
 * Ties a collider's registration with the physics state to its enabling: OnEnable registers it,
 * OnDisable or the destructor unregisters it, and setters in between only flag its record.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (rec_)
        rec_->state->Unregister(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = world().Service<PhysicsWorld>())
        physics->state_->Register(*this);
}

void Collider::OnDisable() {
    if (rec_)
        rec_->state->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center == center_)
        return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // No record means not registered, so there is nothing to flag.
    if (rec_)
        rec_->dirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject())
        return nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // A disabled Rigidbody does not end the search; an enabled one further up still counts.
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
            return rb;
    }
    return nullptr;
}

}  // namespace engine
