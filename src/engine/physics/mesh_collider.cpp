#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/hull_box.h"
#include "engine/physics/hull_reduction.h"
#include "engine/physics/hull_shrink.h"

namespace engine {
namespace {

MeshCollider::MeshSource& Source() {
    static MeshCollider::MeshSource source;
    return source;
}

// The hull is shrunk by this much and given it back as Bullet's margin, so that the shape keeps the
// mesh's size while the contact code gets the margin it is most robust with.
constexpr btScalar kHullMargin = 0.04f;

// Hulls already computed, by the exact points they came from. A monster shown again from the pool,
// a copy of one of its parts, or a part turning dynamic as its monster dies gives the same points at
// the same scale, and computing the hull (with its shrink) is the dearest part of adding a collider.
// (A collider whose scale changes later scales the hull it has, so new scales do not flood this.)
class HullCache {
public:
    struct Hull {
        std::vector<btScalar> coords;
        std::vector<btVector3> vertices;
        btScalar margin = 0.0f;
        bool reused = false;  // found again since it was added
    };

    const Hull* Find(std::uint64_t key, const std::vector<btScalar>& coords) {
        auto it = hulls_.find(key);
        if (it == hulls_.end())
            return nullptr;
        for (Hull& h : it->second) {
            // Bit for bit, so that -0 and 0 (or NaNs) count as different points, as they may to the hull.
            if (h.coords.size() == coords.size() &&
                std::memcmp(h.coords.data(), coords.data(), coords.size() * sizeof(btScalar)) == 0) {
                h.reused = true;
                return &h;
            }
        }
        return nullptr;
    }

    void Add(std::uint64_t key, Hull hull) {
        if (count_ >= kMaxHulls) {
            // A full cache drops the hulls nobody asked for again (the pieces of a random fracture
            // never come back), keeping the monsters' parts; only a cache all reused starts afresh.
            count_ = 0;
            for (auto it = hulls_.begin(); it != hulls_.end();) {
                std::erase_if(it->second, [](const Hull& h) { return !h.reused; });
                count_ += it->second.size();
                it = it->second.empty() ? hulls_.erase(it) : std::next(it);
            }
            if (count_ >= kMaxHulls) {
                hulls_.clear();
                count_ = 0;
            }
        }
        hulls_[key].push_back(std::move(hull));
        ++count_;
    }

private:
    // Room for the hulls that come back (about 140 over the campaign: monsters' parts, props) and
    // some to spare; the one-offs go when it fills.
    static constexpr std::size_t kMaxHulls = 192;
    std::unordered_map<std::uint64_t, std::vector<Hull>> hulls_;
    std::size_t count_ = 0;
};

HullCache& Hulls() {
    static HullCache cache;
    return cache;
}

std::uint64_t KeyOf(const std::vector<btScalar>& coords) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the bits of the points
    for (btScalar c : coords) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof(bits));
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

bool ComputeHull(const std::vector<btScalar>& coords, std::vector<btVector3>& vertices, btScalar& margin) {
    // The points farthest out are the hull's corners, so the few kept can be picked from the mesh's
    // points at once; the hull and its shrink are then built of those few alone.
    std::vector<btVector3> points;
    points.reserve(coords.size() / 3);
    for (std::size_t i = 0; i + 2 < coords.size(); i += 3)
        points.emplace_back(coords[i], coords[i + 1], coords[i + 2]);
    detail::ReduceHull(points);
    btScalar shrink = detail::ShrunkHull(points, kHullMargin, 0.25f, vertices);
    if (shrink < 0.0f || vertices.empty()) {
        // Too thin to shrink: take the points as they are.
        shrink = 0.0f;
        detail::ShrunkHull(points, 0.0f, 0.0f, vertices);
    }
    if (vertices.empty())
        return false;
    // Shrinking may split a corner into a few.
    detail::ReduceHull(vertices);
    margin = std::max(shrink, detail::kMinExtent);
    return true;
}

bool BuildHull(detail::BulletShape& out, const std::vector<btScalar>& coords) {
    HullCache& cache = Hulls();
    const std::uint64_t key = KeyOf(coords);
    const HullCache::Hull* found = cache.Find(key, coords);
    HullCache::Hull made;
    if (!found) {
        if (!ComputeHull(coords, made.vertices, made.margin))
            return false;
        found = &made;
    }
    auto shape = std::make_unique<detail::HullShape>(&found->vertices[0].getX(),
                                                     static_cast<int>(found->vertices.size()),
                                                     static_cast<int>(sizeof(btVector3)));
    shape->setMargin(found->margin);
    out.shape = std::move(shape);
    if (found == &made) {
        made.coords = coords;
        cache.Add(key, std::move(made));
    }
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
