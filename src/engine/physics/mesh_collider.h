#pragma once
// A collider shaped by a mesh: the convex hull of its points, or (static and kinematic colliders with
// `convex` off and triangles given) the triangles themselves. The mesh is the collider's own when one
// was set, otherwise the object's mesh as the installed mesh source reports it.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class GameObject;

/// Mesh geometry in the object's local space; `indices` (three per triangle) may be empty.
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

class MeshCollider final : public Collider {
public:
    /// Fills `out` with the mesh of an object; false when the object has none.
    using MeshSource = std::function<bool(const GameObject&, MeshData&)>;
    /// Installs the function that finds an object's mesh (the renderer provides it; empty removes it).
    static void SetMeshSource(MeshSource source);

    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    /// Uses this geometry instead of the object's mesh; an empty one goes back to the object's mesh.
    void SetMesh(MeshData mesh);
    const MeshData& mesh() const { return mesh_; }
    /// Reads the object's mesh again before the next step (after the mesh itself changed).
    void RefreshMesh() { ShapeChanged(); }

    std::string TypeName() const override { return "MeshCollider"; }

private:
    bool BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const override;

    bool convex_ = false;
    MeshData mesh_;
};

}  // namespace engine
