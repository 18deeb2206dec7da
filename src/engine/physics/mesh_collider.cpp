#include "engine/physics/mesh_collider.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Most points a hull keeps. The contact and ray code looks at every point of a hull for each support
// direction, so a part's hull of 187 points costs six times one of 32; a hull of 32 well-chosen
// points stays within a few millimetres of the full one on a monster's part.
constexpr std::size_t kMaxHullPoints = 32;

// The directions a hull's reduction measures its loss in: a spiral of points about evenly spread
// over the unit sphere, kept as three rows of coordinates so that the loops over them vectorise.
constexpr std::size_t kDirectionCount = 256;
struct Directions {
    std::array<btScalar, kDirectionCount> x, y, z;
};
using PerDirection = std::array<btScalar, kDirectionCount>;

const Directions& SphereDirections() {
    static const Directions directions = [] {
        const btScalar golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
        Directions out;
        for (std::size_t k = 0; k < kDirectionCount; ++k) {
            const btScalar y =
                1.0f - 2.0f * (static_cast<btScalar>(k) + 0.5f) / static_cast<btScalar>(kDirectionCount);
            const btScalar r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const btScalar a = golden * static_cast<btScalar>(k);
            out.x[k] = r * std::cos(a);
            out.y[k] = y;
            out.z[k] = r * std::sin(a);
        }
        return out;
    }();
    return directions;
}

/// Index of the point farthest along `dir`.
std::size_t Extreme(const std::vector<btVector3>& points, const btVector3& dir) {
    btScalar most = 0.0f;
    const long i = dir.maxDot(points.data(), static_cast<long>(points.size()), most);
    return i < 0 ? 0 : static_cast<std::size_t>(i);  // none when every dot is NaN
}

/// `p`'s reach along each direction, summed in the order btVector3::dot sums.
void ReachOf(const btVector3& p, const Directions& dirs, PerDirection& out) {
    const btScalar x = p.x(), y = p.y(), z = p.z();
    for (std::size_t d = 0; d < kDirectionCount; ++d)
        out[d] = x * dirs.x[d] + y * dirs.y[d] + z * dirs.z[d];
}

/// Where point `index` reaches further than `reach`, takes its reach and index. The compiler does not
/// vectorise the two selects, so the SSE2 path does them four directions at a time (summing the dot
/// products in the same order, so the answers are the scalar ones).
void KeepFurther(const btVector3& p, std::uint32_t index, const Directions& dirs, PerDirection& reach,
                 std::array<std::uint32_t, kDirectionCount>& far) {
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(p.x()), y = _mm_set1_ps(p.y()), z = _mm_set1_ps(p.z());
    const __m128i which = _mm_set1_epi32(static_cast<int>(index));
    for (std::size_t d = 0; d < kDirectionCount; d += 4) {
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(x, _mm_loadu_ps(&dirs.x[d])), _mm_mul_ps(y, _mm_loadu_ps(&dirs.y[d]))),
            _mm_mul_ps(z, _mm_loadu_ps(&dirs.z[d])));
        const __m128 best = _mm_loadu_ps(&reach[d]);
        const __m128 further = _mm_cmpgt_ps(dot, best);
        _mm_storeu_ps(&reach[d], _mm_or_ps(_mm_and_ps(further, dot), _mm_andnot_ps(further, best)));
        const __m128i mask = _mm_castps_si128(further);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&far[d]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&far[d]),
                         _mm_or_si128(_mm_and_si128(mask, which), _mm_andnot_si128(mask, old)));
    }
#else
    PerDirection dots;
    ReachOf(p, dirs, dots);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
        if (dots[d] > reach[d]) {
            reach[d] = dots[d];
            far[d] = index;
        }
    }
#endif
}

/// Cuts a hull down to at most kMaxHullPoints of its own points. It keeps the extremes along the
/// six axes (so the box stays), then adds, one at a time, the point farthest out in the direction
/// where the kept points fall shortest of the full hull, until that shortfall is under a millimetre.
void ReduceHull(std::vector<btVector3>& hull) {
    constexpr btScalar kClose = 1e-3f;
    if (hull.size() <= kMaxHullPoints)
        return;
    const Directions& dirs = SphereDirections();
    PerDirection reach;                                // of the full hull along each direction
    std::array<std::uint32_t, kDirectionCount> far{};  // the first point that reaches it (0 if none)
    PerDirection kept;                                 // of the points kept so far
    PerDirection dots;
    reach.fill(-BT_INFINITY);
    kept.fill(-BT_LARGE_FLOAT);
    // Point by point over all directions at once (the same answers as a search per direction, the
    // first point of the most reach winning), which is what makes this pass cheap.
    for (std::size_t i = 0; i < hull.size(); ++i) {
        KeepFurther(hull[i], static_cast<std::uint32_t>(i), dirs, reach, far);
    }
    // A direction no point reached (NaNs) measures from the first point, as the search gives it.
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
        if (reach[d] == -BT_INFINITY)
            reach[d] = hull[far[d]].dot(btVector3(dirs.x[d], dirs.y[d], dirs.z[d]));
    }
    std::vector<std::size_t> picked;
    auto keep = [&](std::size_t i) {
        if (std::find(picked.begin(), picked.end(), i) != picked.end())
            return;
        picked.push_back(i);
        ReachOf(hull[i], dirs, dots);
        for (std::size_t d = 0; d < kDirectionCount; ++d)
            kept[d] = std::max(kept[d], dots[d]);
    };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 dir(0, 0, 0);
        dir[axis] = 1.0f;
        keep(Extreme(hull, dir));
        keep(Extreme(hull, -dir));
    }
    while (picked.size() < kMaxHullPoints) {
        std::size_t worst = 0;
        for (std::size_t d = 1; d < kDirectionCount; ++d) {
            if (reach[d] - kept[d] > reach[worst] - kept[worst])
                worst = d;
        }
        if (reach[worst] - kept[worst] < kClose)
            break;
        keep(far[worst]);
    }
    std::sort(picked.begin(), picked.end());
    std::vector<btVector3> reduced;
    reduced.reserve(picked.size());
    for (std::size_t i : picked)
        reduced.push_back(hull[i]);
    hull = std::move(reduced);
}

bool ComputeHull(const std::vector<btScalar>& coords, std::vector<btVector3>& vertices, btScalar& margin) {
    // The points farthest out are the hull's corners, so the few kept can be picked from the mesh's
    // points at once; the hull (and its shrink, the dear part) is then built of those few alone.
    std::vector<btVector3> points;
    points.reserve(coords.size() / 3);
    for (std::size_t i = 0; i + 2 < coords.size(); i += 3)
        points.emplace_back(coords[i], coords[i + 1], coords[i + 2]);
    ReduceHull(points);
    btConvexHullComputer hull;
    const int count = static_cast<int>(points.size());
    const btScalar* first = &points[0].getX();
    btScalar shrink = hull.compute(first, sizeof(btVector3), count, kHullMargin, 0.25f);
    if (shrink < 0.0f || hull.vertices.size() == 0) {
        // Too thin to shrink: take the points as they are.
        shrink = 0.0f;
        hull.compute(first, sizeof(btVector3), count, 0.0f, 0.0f);
    }
    if (hull.vertices.size() == 0)
        return false;
    vertices.assign(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
    // Shrinking may split a corner into a few.
    ReduceHull(vertices);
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
    auto shape = std::make_unique<btConvexHullShape>(&found->vertices[0].getX(),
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
