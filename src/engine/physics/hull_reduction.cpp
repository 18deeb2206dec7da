#include "engine/physics/hull_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RW_HULL_AVX 1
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

/// Drops the later copies of a point (the same bits in x, y and z), keeping the points' order. A copy
/// reaches exactly as far as the first along every direction, and of equal reaches the first counts,
/// so the copies could never be picked: leaving them out changes no answer.
void DropCopies(std::vector<btVector3>& points) {
    auto bitsOf = [](const btVector3& p) {
        std::array<std::uint32_t, 3> b;
        std::memcpy(&b[0], &p.x(), sizeof(btScalar));
        std::memcpy(&b[1], &p.y(), sizeof(btScalar));
        std::memcpy(&b[2], &p.z(), sizeof(btScalar));
        return b;
    };
    std::size_t slots = 64;
    while (slots < 2 * points.size())
        slots *= 2;
    std::vector<std::uint32_t> table(slots, 0);  // 1 + the index of a point kept, 0 for none
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::array<std::uint32_t, 3> b = bitsOf(points[i]);
        std::uint32_t h = b[0] * 0x9E3779B1u + b[1] * 0x85EBCA77u + b[2] * 0xC2B2AE3Du;
        h ^= h >> 15;
        for (std::size_t s = h & (slots - 1);; s = (s + 1) & (slots - 1)) {
            if (table[s] == 0) {
                table[s] = static_cast<std::uint32_t>(kept + 1);
                points[kept++] = points[i];
                break;
            }
            if (bitsOf(points[table[s] - 1]) == b)
                break;  // a copy
        }
    }
    points.resize(kept);
}

/// The direction where `kept` falls shortest of `reach`: the first of the largest shortfall, and the
/// first direction of all when none is larger than its shortfall (as with NaNs).
std::size_t PlainWorst(const PerDirection& reach, const PerDirection& kept) {
    std::size_t worst = 0;
    for (std::size_t d = 1; d < kDirectionCount; ++d) {
        if (reach[d] - kept[d] > reach[worst] - kept[worst])
            worst = d;
    }
    return worst;
}

// The search over every point and direction is most of the reduction, and AVX's eight lanes with
// three-operand instructions do it in about a third of the instructions. Its multiplications, sums,
// comparisons and maxima are the same IEEE single operations as SSE's and the plain loop's (no fused
// multiply-add), so the answers are the same on machines with and without it.
bool avxAllowed = true;

#if defined(RW_HULL_AVX)
bool HasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has && avxAllowed;
}

__attribute__((target("avx"))) void FarthestAlongAvx(const std::vector<btVector3>& points,
                                                     const HullDirections& dirs, PerDirection& reach,
                                                     Indices& far) {
    const __m256 one = _mm256_set1_ps(1.0f);
    for (std::size_t d = 0; d < kDirectionCount; d += 16) {
        const __m256 dx0 = _mm256_loadu_ps(&dirs.x[d]), dx1 = _mm256_loadu_ps(&dirs.x[d + 8]);
        const __m256 dy0 = _mm256_loadu_ps(&dirs.y[d]), dy1 = _mm256_loadu_ps(&dirs.y[d + 8]);
        const __m256 dz0 = _mm256_loadu_ps(&dirs.z[d]), dz1 = _mm256_loadu_ps(&dirs.z[d + 8]);
        __m256 best0 = _mm256_set1_ps(-BT_INFINITY), best1 = best0;
        __m256 at0 = _mm256_setzero_ps(), at1 = at0, which = at0;
        for (const btVector3& p : points) {
            const __m256 x = _mm256_broadcast_ss(&p.x()), y = _mm256_broadcast_ss(&p.y()),
                         z = _mm256_broadcast_ss(&p.z());
            const __m256 dot0 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, dx0), _mm256_mul_ps(y, dy0)),
                                              _mm256_mul_ps(z, dz0));
            const __m256 dot1 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, dx1), _mm256_mul_ps(y, dy1)),
                                              _mm256_mul_ps(z, dz1));
            at0 = _mm256_max_ps(at0, _mm256_and_ps(_mm256_cmp_ps(dot0, best0, _CMP_GT_OQ), which));
            at1 = _mm256_max_ps(at1, _mm256_and_ps(_mm256_cmp_ps(dot1, best1, _CMP_GT_OQ), which));
            best0 = _mm256_max_ps(dot0, best0);
            best1 = _mm256_max_ps(dot1, best1);
            which = _mm256_add_ps(which, one);
        }
        _mm256_storeu_ps(&reach[d], best0);
        _mm256_storeu_ps(&reach[d + 8], best1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&far[d]), _mm256_cvttps_epi32(at0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&far[d + 8]), _mm256_cvttps_epi32(at1));
    }
}

/// Raise, eight directions at a time.
__attribute__((target("avx"))) void RaiseAvx(const btVector3& p, const HullDirections& dirs,
                                             PerDirection& kept) {
    const __m256 x = _mm256_broadcast_ss(&p.x()), y = _mm256_broadcast_ss(&p.y()),
                 z = _mm256_broadcast_ss(&p.z());
    for (std::size_t d = 0; d < kDirectionCount; d += 8) {
        const __m256 dot = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, _mm256_loadu_ps(&dirs.x[d])),
                                                       _mm256_mul_ps(y, _mm256_loadu_ps(&dirs.y[d]))),
                                         _mm256_mul_ps(z, _mm256_loadu_ps(&dirs.z[d])));
        _mm256_storeu_ps(&kept[d], _mm256_max_ps(dot, _mm256_loadu_ps(&kept[d])));
    }
}

/// Raises kept[d..d+7] to the point's reach and gives reach less kept there.
__attribute__((target("avx"))) inline __m256 RaiseAndGapAvx(__m256 x, __m256 y, __m256 z,
                                                            const HullDirections& dirs,
                                                            const PerDirection& reach, PerDirection& kept,
                                                            std::size_t d) {
    const __m256 dot = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, _mm256_loadu_ps(&dirs.x[d])),
                                                   _mm256_mul_ps(y, _mm256_loadu_ps(&dirs.y[d]))),
                                     _mm256_mul_ps(z, _mm256_loadu_ps(&dirs.z[d])));
    const __m256 raised = _mm256_max_ps(dot, _mm256_loadu_ps(&kept[d]));
    _mm256_storeu_ps(&kept[d], raised);
    return _mm256_sub_ps(_mm256_loadu_ps(&reach[d]), raised);
}

/// Raise, then the direction falling shortest (as PlainWorst), eight directions at a time: each lane
/// keeps the first of its largest shortfalls, then the lanes' answers are compared. A NaN anywhere
/// makes "largest" depend on the order of comparisons, so the plain loop answers then.
__attribute__((target("avx"))) std::size_t RaiseAndFindWorstAvx(const btVector3& p,
                                                                const HullDirections& dirs,
                                                                const PerDirection& reach,
                                                                PerDirection& kept) {
    const __m256 x = _mm256_broadcast_ss(&p.x()), y = _mm256_broadcast_ss(&p.y()),
                 z = _mm256_broadcast_ss(&p.z());
    const __m256 eight = _mm256_set1_ps(8.0f);
    __m256 best = RaiseAndGapAvx(x, y, z, dirs, reach, kept, 0);
    __m256 nan = _mm256_cmp_ps(best, best, _CMP_UNORD_Q);
    __m256 index = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);  // in float, exact
    __m256 bestIndex = index;
    for (std::size_t d = 8; d < kDirectionCount; d += 8) {
        index = _mm256_add_ps(index, eight);
        const __m256 gap = RaiseAndGapAvx(x, y, z, dirs, reach, kept, d);
        nan = _mm256_or_ps(nan, _mm256_cmp_ps(gap, gap, _CMP_UNORD_Q));
        const __m256 larger = _mm256_cmp_ps(gap, best, _CMP_GT_OQ);
        best = _mm256_or_ps(_mm256_and_ps(larger, gap), _mm256_andnot_ps(larger, best));
        bestIndex = _mm256_or_ps(_mm256_and_ps(larger, index), _mm256_andnot_ps(larger, bestIndex));
    }
    if (_mm256_movemask_ps(nan) != 0)
        return PlainWorst(reach, kept);
    alignas(32) float gaps[8];
    alignas(32) float at[8];
    _mm256_store_ps(gaps, best);
    _mm256_store_ps(at, bestIndex);
    int w = 0;
    for (int lane = 1; lane < 8; ++lane) {
        if (gaps[lane] > gaps[w] || (gaps[lane] == gaps[w] && at[lane] < at[w]))
            w = lane;
    }
    return static_cast<std::size_t>(at[w]);
}
#endif

/// For each direction, the most reach of all the points and the first point that reaches it (0 if
/// none does, as with NaNs).
void FarthestAlong(const std::vector<btVector3>& points, const HullDirections& dirs, PerDirection& reach,
                   Indices& far) {
#if defined(RW_HULL_AVX)
    if (points.size() < (std::size_t{1} << 24) && HasAvx()) {
        FarthestAlongAvx(points, dirs, reach, far);
        return;
    }
#endif
#if defined(__SSE2__)
    // Eight directions at a time over all the points, their best reach and point kept in registers.
    // Each reach is summed in the same order as the plain loop below, and maxps(dot, best) is
    // dot > best ? dot : best, so the answers are the same bit for bit. The point's number is
    // counted in float, exact below 2^24; as numbers only grow, a later one replaces the one kept by
    // the larger of the two.
    if (points.size() < (std::size_t{1} << 24)) {
        const __m128 one = _mm_set1_ps(1.0f);
        for (std::size_t d = 0; d < kDirectionCount; d += 8) {
            const __m128 dx0 = _mm_load_ps(&dirs.x[d]), dx1 = _mm_load_ps(&dirs.x[d + 4]);
            const __m128 dy0 = _mm_load_ps(&dirs.y[d]), dy1 = _mm_load_ps(&dirs.y[d + 4]);
            const __m128 dz0 = _mm_load_ps(&dirs.z[d]), dz1 = _mm_load_ps(&dirs.z[d + 4]);
            __m128 best0 = _mm_set1_ps(-BT_INFINITY), best1 = best0;
            __m128 at0 = _mm_setzero_ps(), at1 = at0, which = at0;
            for (const btVector3& p : points) {
                const __m128 v = _mm_loadu_ps(&p.x());
                const __m128 x = _mm_shuffle_ps(v, v, 0x00), y = _mm_shuffle_ps(v, v, 0x55),
                             z = _mm_shuffle_ps(v, v, 0xAA);
                const __m128 dot0 =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, dx0), _mm_mul_ps(y, dy0)), _mm_mul_ps(z, dz0));
                const __m128 dot1 =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, dx1), _mm_mul_ps(y, dy1)), _mm_mul_ps(z, dz1));
                at0 = _mm_max_ps(at0, _mm_and_ps(_mm_cmpgt_ps(dot0, best0), which));
                at1 = _mm_max_ps(at1, _mm_and_ps(_mm_cmpgt_ps(dot1, best1), which));
                best0 = _mm_max_ps(dot0, best0);
                best1 = _mm_max_ps(dot1, best1);
                which = _mm_add_ps(which, one);
            }
            _mm_storeu_ps(&reach[d], best0);
            _mm_storeu_ps(&reach[d + 4], best1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&far[d]), _mm_cvttps_epi32(at0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&far[d + 4]), _mm_cvttps_epi32(at1));
        }
        return;
    }
#endif
    reach.fill(-BT_INFINITY);
    far.fill(0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const btScalar x = points[i].x(), y = points[i].y(), z = points[i].z();
        for (std::size_t d = 0; d < kDirectionCount; ++d) {
            const btScalar dot = x * dirs.x[d] + y * dirs.y[d] + z * dirs.z[d];
            if (dot > reach[d]) {
                reach[d] = dot;
                far[d] = static_cast<std::uint32_t>(i);
            }
        }
    }
}

/// Raises `kept` to `p`'s reach where it reaches further (std::max(kept, reach), NaNs leaving kept).
void Raise(const btVector3& p, const HullDirections& dirs, PerDirection& kept) {
#if defined(RW_HULL_AVX)
    if (HasAvx()) {
        RaiseAvx(p, dirs, kept);
        return;
    }
#endif
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(p.x()), y = _mm_set1_ps(p.y()), z = _mm_set1_ps(p.z());
    for (std::size_t d = 0; d < kDirectionCount; d += 4) {
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(x, _mm_load_ps(&dirs.x[d])), _mm_mul_ps(y, _mm_load_ps(&dirs.y[d]))),
            _mm_mul_ps(z, _mm_load_ps(&dirs.z[d])));
        // maxps(a, b) is a > b ? a : b, which is std::max(b, a) for NaNs and equal values alike.
        _mm_storeu_ps(&kept[d], _mm_max_ps(dot, _mm_loadu_ps(&kept[d])));
    }
#else
    const btScalar x = p.x(), y = p.y(), z = p.z();
    for (std::size_t d = 0; d < kDirectionCount; ++d)
        kept[d] = std::max(kept[d], x * dirs.x[d] + y * dirs.y[d] + z * dirs.z[d]);
#endif
}

#if defined(__SSE2__)
// Finds the first of the largest shortfalls four directions at a time: each lane keeps the first of its
// largest, then the lanes' answers are compared. A NaN anywhere makes "largest" depend on the order of
// comparisons, so the plain loop answers then.
class WorstSearch {
public:
    /// The first four directions' shortfalls.
    explicit WorstSearch(__m128 gap)
        : best_(gap), nan_(_mm_cmpunord_ps(gap, gap)), bestIndex_(_mm_setr_epi32(0, 1, 2, 3)) {}
    /// The shortfalls of directions d to d + 3, for d = 4, 8, ... in turn.
    void Add(std::size_t d, __m128 gap) {
        nan_ = _mm_or_ps(nan_, _mm_cmpunord_ps(gap, gap));
        const __m128i index = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(d)), _mm_setr_epi32(0, 1, 2, 3));
        const __m128 larger = _mm_cmpgt_ps(gap, best_);
        best_ = _mm_or_ps(_mm_and_ps(larger, gap), _mm_andnot_ps(larger, best_));
        const __m128i mask = _mm_castps_si128(larger);
        bestIndex_ = _mm_or_si128(_mm_and_si128(mask, index), _mm_andnot_si128(mask, bestIndex_));
    }
    std::size_t Result(const PerDirection& reach, const PerDirection& kept) const {
        if (_mm_movemask_ps(nan_) != 0)
            return PlainWorst(reach, kept);
        alignas(16) float gaps[4];
        alignas(16) std::uint32_t at[4];
        _mm_store_ps(gaps, best_);
        _mm_store_si128(reinterpret_cast<__m128i*>(at), bestIndex_);
        int w = 0;
        for (int lane = 1; lane < 4; ++lane) {
            if (gaps[lane] > gaps[w] || (gaps[lane] == gaps[w] && at[lane] < at[w]))
                w = lane;
        }
        return at[w];
    }

private:
    __m128 best_;
    __m128 nan_;
    __m128i bestIndex_;
};
#endif

/// The direction where `kept` falls shortest of `reach`, as PlainWorst.
std::size_t Worst(const PerDirection& reach, const PerDirection& kept) {
#if defined(__SSE2__)
    auto gapAt = [&](std::size_t d) { return _mm_sub_ps(_mm_loadu_ps(&reach[d]), _mm_loadu_ps(&kept[d])); };
    WorstSearch search(gapAt(0));
    for (std::size_t d = 4; d < kDirectionCount; d += 4)
        search.Add(d, gapAt(d));
    return search.Result(reach, kept);
#else
    return PlainWorst(reach, kept);
#endif
}

/// Raise, then Worst, in one pass over the directions.
std::size_t RaiseAndFindWorst(const btVector3& p, const HullDirections& dirs, const PerDirection& reach,
                              PerDirection& kept) {
#if defined(RW_HULL_AVX)
    if (HasAvx())
        return RaiseAndFindWorstAvx(p, dirs, reach, kept);
#endif
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps(p.x()), y = _mm_set1_ps(p.y()), z = _mm_set1_ps(p.z());
    auto gapAt = [&](std::size_t d) {
        const __m128 dot = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(x, _mm_load_ps(&dirs.x[d])), _mm_mul_ps(y, _mm_load_ps(&dirs.y[d]))),
            _mm_mul_ps(z, _mm_load_ps(&dirs.z[d])));
        const __m128 raised = _mm_max_ps(dot, _mm_loadu_ps(&kept[d]));
        _mm_storeu_ps(&kept[d], raised);
        return _mm_sub_ps(_mm_loadu_ps(&reach[d]), raised);
    };
    WorstSearch search(gapAt(0));
    for (std::size_t d = 4; d < kDirectionCount; d += 4)
        search.Add(d, gapAt(d));
    return search.Result(reach, kept);
#else
    Raise(p, dirs, kept);
    return PlainWorst(reach, kept);
#endif
}

}  // namespace

void AllowAvxInHullReduction(bool allow) {
    avxAllowed = allow;
}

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
    // The copies go first; the pick below runs even if that leaves few enough, since it may still
    // leave out some of the rest.
    DropCopies(hull);
    const HullDirections& dirs = ReductionDirections();
    PerDirection reach;  // of all the points along each direction
    Indices far;         // the first point that reaches it (0 if none)
    PerDirection kept;   // of the points kept so far
    kept.fill(-BT_LARGE_FLOAT);
    FarthestAlong(hull, dirs, reach, far);
    // A direction no point reached (NaNs) measures from the first point, as the search gives it.
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
        if (reach[d] == -BT_INFINITY)
            reach[d] = hull[far[d]].dot(btVector3(dirs.x[d], dirs.y[d], dirs.z[d]));
    }
    std::vector<std::size_t> picked;
    auto isPicked = [&](std::size_t i) { return std::find(picked.begin(), picked.end(), i) != picked.end(); };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 dir(0, 0, 0);
        dir[axis] = 1.0f;
        for (const btVector3& along : {dir, -dir}) {
            const std::size_t i = Extreme(hull, along);
            if (!isPicked(i)) {
                picked.push_back(i);
                Raise(hull[i], dirs, kept);
            }
        }
    }
    std::size_t worst = Worst(reach, kept);
    while (picked.size() < kMaxHullPoints) {
        if (reach[worst] - kept[worst] < kClose)
            break;
        const std::size_t i = far[worst];
        // The point reaching furthest there, once kept, falls short there by nothing: only NaNs lead
        // back to a point picked already (which would pick nothing more for ever).
        if (isPicked(i))
            break;
        picked.push_back(i);
        worst = RaiseAndFindWorst(hull[i], dirs, reach, kept);
    }
    std::sort(picked.begin(), picked.end());
    std::vector<btVector3> reduced;
    reduced.reserve(picked.size());
    for (std::size_t i : picked)
        reduced.push_back(hull[i]);
    hull = std::move(reduced);
}

}  // namespace engine::detail
