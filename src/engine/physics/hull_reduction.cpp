#include "engine/physics/hull_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {
namespace {

using PerDirection = std::array<btScalar, kDirectionCount>;
using Indices = std::array<std::uint32_t, kDirectionCount>;

/// Index of the point farthest along `dir`.
std::size_t Extreme(const std::vector<btVector3>& points, const btVector3& dir) {
    btScalar most = 0.0f;
    const long i = dir.maxDot(points.data(), static_cast<long>(points.size()), most);
    return i < 0 ? 0 : static_cast<std::size_t>(i);  // none when every dot is NaN
}

#if !defined(__SSE2__)
/// `p`'s reach along each direction.
void ReachOf(const btVector3& p, const HullDirections& dirs, PerDirection& out) {
    const btScalar x = p.x(), y = p.y(), z = p.z();
    for (std::size_t d = 0; d < kDirectionCount; ++d)
        out[d] = x * dirs.x[d] + y * dirs.y[d] + z * dirs.z[d];
}
#endif

// The loops below go four directions at a time where SSE2 is there (the compiler does not vectorise
// their selects), summing each reach in the same order as the plain loops, so the answers are the
// same bit for bit.

/// Where point `index` reaches further than `reach`, takes its reach and index.
void KeepFurther(const btVector3& p, std::uint32_t index, const HullDirections& dirs, PerDirection& reach,
                 Indices& far) {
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

/// Raises `kept` to `p`'s reach where it reaches further (std::max(kept, reach), NaNs leaving kept).
void Raise(const btVector3& p, const HullDirections& dirs, PerDirection& kept) {
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(p.x()), y = _mm_set1_ps(p.y()), z = _mm_set1_ps(p.z());
    for (std::size_t d = 0; d < kDirectionCount; d += 4) {
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(x, _mm_loadu_ps(&dirs.x[d])), _mm_mul_ps(y, _mm_loadu_ps(&dirs.y[d]))),
            _mm_mul_ps(z, _mm_loadu_ps(&dirs.z[d])));
        // maxps(a, b) is a > b ? a : b, which is std::max(b, a) for NaNs and equal values alike.
        _mm_storeu_ps(&kept[d], _mm_max_ps(dot, _mm_loadu_ps(&kept[d])));
    }
#else
    PerDirection dots;
    ReachOf(p, dirs, dots);
    for (std::size_t d = 0; d < kDirectionCount; ++d)
        kept[d] = std::max(kept[d], dots[d]);
#endif
}

/// The direction where `kept` falls shortest of `reach`: the first of the largest shortfall, and the
/// first direction of all when none is larger than its shortfall (as with NaNs).
std::size_t Worst(const PerDirection& reach, const PerDirection& kept) {
#if defined(__SSE2__)
    // Each lane keeps the first of its largest; then the lanes' answers are compared. A NaN anywhere
    // makes "largest" depend on the order of comparisons, so the plain loop answers then.
    __m128 best = _mm_sub_ps(_mm_loadu_ps(&reach[0]), _mm_loadu_ps(&kept[0]));
    __m128 nan = _mm_cmpunord_ps(best, best);
    __m128i index = _mm_setr_epi32(0, 1, 2, 3);
    __m128i bestIndex = index;
    const __m128i four = _mm_set1_epi32(4);
    for (std::size_t d = 4; d < kDirectionCount; d += 4) {
        index = _mm_add_epi32(index, four);
        const __m128 gap = _mm_sub_ps(_mm_loadu_ps(&reach[d]), _mm_loadu_ps(&kept[d]));
        nan = _mm_or_ps(nan, _mm_cmpunord_ps(gap, gap));
        const __m128 larger = _mm_cmpgt_ps(gap, best);
        best = _mm_or_ps(_mm_and_ps(larger, gap), _mm_andnot_ps(larger, best));
        const __m128i mask = _mm_castps_si128(larger);
        bestIndex = _mm_or_si128(_mm_and_si128(mask, index), _mm_andnot_si128(mask, bestIndex));
    }
    if (_mm_movemask_ps(nan) == 0) {
        alignas(16) float gaps[4];
        alignas(16) std::uint32_t at[4];
        _mm_store_ps(gaps, best);
        _mm_store_si128(reinterpret_cast<__m128i*>(at), bestIndex);
        int w = 0;
        for (int lane = 1; lane < 4; ++lane) {
            if (gaps[lane] > gaps[w] || (gaps[lane] == gaps[w] && at[lane] < at[w]))
                w = lane;
        }
        return at[w];
    }
#endif
    std::size_t worst = 0;
    for (std::size_t d = 1; d < kDirectionCount; ++d) {
        if (reach[d] - kept[d] > reach[worst] - kept[worst])
            worst = d;
    }
    return worst;
}

}  // namespace

const HullDirections& ReductionDirections() {
    static const HullDirections directions = [] {
        const btScalar golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
        HullDirections out;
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

void ReduceHull(std::vector<btVector3>& hull) {
    constexpr btScalar kClose = 1e-3f;
    if (hull.size() <= kMaxHullPoints)
        return;
    const HullDirections& dirs = ReductionDirections();
    PerDirection reach;  // of all the points along each direction
    Indices far{};       // the first point that reaches it (0 if none)
    PerDirection kept;   // of the points kept so far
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
        Raise(hull[i], dirs, kept);
    };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 dir(0, 0, 0);
        dir[axis] = 1.0f;
        keep(Extreme(hull, dir));
        keep(Extreme(hull, -dir));
    }
    while (picked.size() < kMaxHullPoints) {
        const std::size_t worst = Worst(reach, kept);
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

}  // namespace engine::detail
