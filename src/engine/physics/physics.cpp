/*
 * Answers static ray casts by forwarding them to the PhysicsWorld service of the current World,
 * and derives a hit's transform and rigid body from its collider; without a World or that service
 * a cast returns false and leaves `hit` untouched.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    World* world = World::Current();
    PhysicsWorld* physics = world ? world->Service<PhysicsWorld>() : nullptr;
    return physics && physics->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

}  // namespace engine
