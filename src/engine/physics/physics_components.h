#pragma once
// Content names of the physics components and the fields content files may set on them.

namespace engine {

class ComponentRegistry;

/// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody.
void RegisterPhysicsComponents(ComponentRegistry& registry);
/// The same on the shared registry.
void RegisterPhysicsComponents();

}  // namespace engine
