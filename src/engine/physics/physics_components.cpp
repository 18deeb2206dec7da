/*
 * Binds content names to component types, each with a callback that copies fields from a
 * FieldReader onto the component through its setters. Collider callbacks run ReadCollider first
 * for the shared fields, then read those of their own shape. Each numeric limit is checked before
 * the setter it guards, and a breach is reported through Fail under the field's key.
 */
#include "engine/physics/physics_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

void ReadCollider(Collider& c, FieldReader& f) {
    // Each getter supplies the fallback, so the default values live in the component classes
    // rather than here.
    c.SetEnabled(f.Bool("enabled", c.enabled()));
    c.SetTrigger(f.Bool("isTrigger", c.isTrigger()));
    c.SetCenter(f.Vector3("center", c.center()));
}

float NonNegative(FieldReader& f, std::string_view key, float fallback) {
    const float v = f.Float(key, fallback);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; `v < 0.0f` would let it through.
    if (!(v >= 0.0f))
        f.Fail(key, "must not be negative");
    return v;
}

std::vector<std::uint32_t> Indices(FieldReader& f, std::string_view key, std::size_t vertexCount) {
    const nlohmann::json& list = f.Raw(key);
    if (!list.is_array() || list.size() % 3 != 0)
        f.Fail(key, "expected an array of vertex indices, three per triangle");
    std::vector<std::uint32_t> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // Compared at 64 bits before narrowing: 4294967296 would otherwise wrap to 0 and pass.
        // With 4 points, index 3 is accepted and 4 refused; negative and fractional numbers fail
        // the type test.
        if (!list[i].is_number_unsigned() || list[i].get<std::uint64_t>() >= vertexCount)
            f.Fail(key, "index " + std::to_string(i) + " is not a point number below " +
                            std::to_string(vertexCount));
        out.push_back(list[i].get<std::uint32_t>());
    }
    return out;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
        ReadCollider(c, f);
        const Vec3 size = f.Vector3("size", c.size());
        if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f))
            f.Fail("size", "must not be negative");
        c.SetSize(size);
    });
    registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
        ReadCollider(c, f);
        c.SetRadius(NonNegative(f, "radius", c.radius()));
    });
    registry.Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, FieldReader& f) {
        ReadCollider(c, f);
        c.SetRadius(NonNegative(f, "radius", c.radius()));
        c.SetHeight(NonNegative(f, "height", c.height()));
        const int direction = f.Int("direction", c.direction());
        if (direction < 0 || direction > 2)
            f.Fail("direction", "expected 0 (x), 1 (y) or 2 (z)");
        c.SetDirection(direction);
    });
    registry.Register<MeshCollider>("MeshCollider", [](MeshCollider& c, FieldReader& f) {
        ReadCollider(c, f);
        c.SetConvex(f.Bool("convex", c.convex()));
        // With neither field present SetMesh is not called, so the collider keeps the mesh it has.
        if (f.Has("points") || f.Has("triangles")) {
            MeshData mesh;
            if (!f.Has("points"))
                f.Fail("triangles", "triangles need \"points\"");
            // Points are read first because their count bounds the triangle indices.
            mesh.vertices = f.Vector3s("points");
            if (f.Has("triangles"))
                mesh.indices = Indices(f, "triangles", mesh.vertices.size());
            c.SetMesh(std::move(mesh));
        }
    });
    registry.Register<Rigidbody>("Rigidbody", [](Rigidbody& rb, FieldReader& f) {
        const float mass = f.Float("mass", rb.mass());
        // Zero is refused as well: PhysicsState::ApplyForces divides the pending force by the
        // mass.
        if (!(mass > 0.0f))
            f.Fail("mass", "must be greater than 0");
        rb.SetMass(mass);
        rb.SetKinematic(f.Bool("isKinematic", rb.isKinematic()));
        rb.SetUseGravity(f.Bool("useGravity", rb.useGravity()));
    });
}

void RegisterPhysicsComponents() {
    RegisterPhysicsComponents(ComponentRegistry::Instance());
}

}  // namespace engine
