#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_shape.h"

namespace engine {
namespace {

MeshCollider::MeshSource& Source() {
    static MeshCollider::MeshSource source;
    return source;
}

// The hull is shrunk by this much and given it back as Bullet's margin, so that the shape keeps the
// mesh's size while the contact code gets the margin it is most robust with.
constexpr btScalar kHullMargin = 0.04f;

bool BuildHull(detail::BulletShape& out, const std::vector<btScalar>& coords) {
    btConvexHullComputer hull;
    const int count = static_cast<int>(coords.size() / 3);
    btScalar shrink = hull.compute(coords.data(), 3 * sizeof(btScalar), count, kHullMargin, 0.25f);
    if (shrink < 0.0f || hull.vertices.size() == 0) {
        // Too thin to shrink: take the points as they are.
        shrink = 0.0f;
        hull.compute(coords.data(), 3 * sizeof(btScalar), count, 0.0f, 0.0f);
    }
    if (hull.vertices.size() == 0)
        return false;
    auto shape = std::make_unique<btConvexHullShape>(&hull.vertices[0].getX(), hull.vertices.size(),
                                                     static_cast<int>(sizeof(btVector3)));
    shape->setMargin(std::max(shrink, detail::kMinExtent));

    out.shape = std::move(shape);
    return true;
}

}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) {
    Source() = std::move(source);
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::SetMesh(MeshData mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

bool MeshCollider::BuildShape(detail::BulletShape& out, const Vec3& scale, bool convexOnly) const {
    MeshData fromSource;
    const MeshData* mesh = &mesh_;
    if (mesh_.vertices.empty()) {
        if (!Source() || !gameObject() || !Source()(*gameObject(), fromSource))
            return false;
        mesh = &fromSource;
    }
    if (mesh->vertices.empty())
        return false;

    std::vector<btScalar> coords;
    coords.reserve(mesh->vertices.size() * 3);
    for (const Vec3& v : mesh->vertices) {
        const Vec3 p = v * scale;
        coords.insert(coords.end(), {p.x, p.y, p.z});
    }
    const std::size_t n = mesh->vertices.size();
    const auto& idx = mesh->indices;
    const bool triangles = !convex_ && !convexOnly && idx.size() >= 3 && idx.size() % 3 == 0 &&
                           std::all_of(idx.begin(), idx.end(), [n](std::uint32_t i) { return i < n; });
    if (!triangles)
        return BuildHull(out, coords);

    out.vertices = std::move(coords);
    out.indices.assign(idx.begin(), idx.end());
    out.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(n), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    return true;
}

}  // namespace engine
