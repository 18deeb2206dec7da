#pragma once
// The physics world of one World, on Bullet: colliders and bodies, the fixed step with its trigger
// calls, and ray casts. InstallPhysics makes it, registers it as the World's service and runs it in
// the engine's fixed step.
//
// One step: colliders added or enabled since the last step join; static and kinematic colliders take
// their transforms' poses; dynamic bodies take forces and are simulated, then write their poses back;
// trigger overlaps are found; OnTriggerEnter calls for overlaps that began go out last, so they may
// move, disable or destroy anything.

#include <cstdint>
#include <memory>

#include "engine/physics/physics.h"

namespace engine {

class Engine;
class World;

namespace detail {
struct PhysicsState;
}

class PhysicsWorld {
public:
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of `dt` seconds.
    void Step(float dt);
    /// Brings colliders added, changed or moved since the last step into the world now (no simulation,
    /// no trigger calls), for queries that must see them at once.
    void SyncTransforms();
    bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);

    /// Colliders taking part (enabled, on active objects).
    std::size_t colliderCount() const;

private:
    friend PhysicsWorld& InstallPhysics(Engine& engine);
    friend class Collider;
    friend class Rigidbody;
    explicit PhysicsWorld(World& world);

    std::unique_ptr<detail::PhysicsState> state_;
};

/// Makes the engine's physics world (once; a second call returns the first) and hooks its step into
/// Stage::FixedStep. Install it before loading content: colliders enabled earlier are not seen.
/// The engine's hooks own it, so it lives as long as the engine.
PhysicsWorld& InstallPhysics(Engine& engine);

}  // namespace engine
