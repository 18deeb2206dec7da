/*
 * Finds a hull's support vertex, the point farthest along a direction, with SIMD. The constructor
 * copies Bullet's unscaled points into lanes_, grouped by coordinate, and fixes the group width
 * for the shape's life. A support query moves the scaling onto the direction, has Farthest run the
 * search matching that width, and scales the winning point. Each SIMD search goes over the lanes
 * for the greatest reach, then compares for the first lane equal to it.
 */
#include "engine/physics/hull_shape.h"

#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RW_HULL_SHAPE_AVX 1
#endif

namespace engine::detail {
namespace {

constexpr float kNone = -std::numeric_limits<float>::infinity();

bool avxAllowed = true;

// AVX's eight lanes search a hull of 32 points in four rounds instead of eight. The products, sums,
// maxima and comparisons are the same IEEE single operations either way (no fused multiply-add).
bool UseAvx() {
#if defined(RW_HULL_SHAPE_AVX)
    // The processor is asked once, but avxAllowed is read on every call, so the switch still works
    // after the first shape is made.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has && avxAllowed;
#else
    return false;
#endif
}

// Both searches take the greatest reach first (a NaN reach never wins: the maximum keeps its second
// operand when either is NaN), then the first point that reaches it, working the same sums out again.

#if defined(__SSE2__)
int FarthestSse(const float* begin, const float* end, const btVector3& dir) {
    const __m128 dx = _mm_set1_ps(dir.x()), dy = _mm_set1_ps(dir.y()), dz = _mm_set1_ps(dir.z());
    auto reachOf = [&](const float* f) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(f), dx), _mm_mul_ps(_mm_loadu_ps(f + 4), dy)),
                          _mm_mul_ps(_mm_loadu_ps(f + 8), dz));
    };
    __m128 top = _mm_set1_ps(kNone);
    for (const float* f = begin; f != end; f += 12)
        top = _mm_max_ps(reachOf(f), top);
    // Swapping halves, then neighbours, leaves the greatest in all four lanes, ready for the
    // comparison below: (1, 5, 2, 4) becomes (2, 5, 2, 5), then (5, 5, 5, 5).
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(1, 0, 3, 2)));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(2, 3, 0, 1)));
    if (_mm_cvtss_f32(top) == kNone)
        return 0;  // Bullet's loop finds none greater than minus infinity
    for (const float* f = begin; f != end; f += 12) {
        const int hits = _mm_movemask_ps(_mm_cmpeq_ps(reachOf(f), top));
        // A group of 12 floats holds four points, so dividing the offset by 3 gives its first
        // point's index: offset 24 with lane 1 as the lowest hit is point 8 + 1 = 9.
        if (hits != 0)
            return static_cast<int>((f - begin) / 3) + std::countr_zero(static_cast<unsigned>(hits));
    }
    return 0;
}
#endif

#if defined(RW_HULL_SHAPE_AVX)
__attribute__((target("avx"))) int FarthestAvx(const float* begin, const float* end, const btVector3& dir) {
    const __m256 dx = _mm256_set1_ps(dir.x()), dy = _mm256_set1_ps(dir.y()), dz = _mm256_set1_ps(dir.z());
    // A lambda is a function of its own and doesn't inherit the target, so it has to name AVX
    // again.
    auto reachOf = [&](const float* f) __attribute__((target("avx"))) {
        return _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(f), dx), _mm256_mul_ps(_mm256_loadu_ps(f + 8), dy)),
            _mm256_mul_ps(_mm256_loadu_ps(f + 16), dz));
    };
    auto greatest = [](__m256 top) __attribute__((target("avx"))) {
        __m128 half = _mm_max_ps(_mm256_castps256_ps128(top), _mm256_extractf128_ps(top, 1));
        half = _mm_max_ps(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_max_ps(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(2, 3, 0, 1)));
    };
    if (end - begin == 4 * 24) {
        // A hull of 25 to 32 points, as the game's all are: the reaches stay in registers.
        const __m256 r0 = reachOf(begin), r1 = reachOf(begin + 24), r2 = reachOf(begin + 48),
                     r3 = reachOf(begin + 72);
        const __m128 half = greatest(_mm256_max_ps(
            r3, _mm256_max_ps(r2, _mm256_max_ps(r1, _mm256_max_ps(r0, _mm256_set1_ps(kNone))))));
        if (_mm_cvtss_f32(half) == kNone)
            return 0;
        const __m256 most = _mm256_set_m128(half, half);
        // Bit i stands for point i, so the lowest set bit is the first point: a lone hit in lane 2
        // of r1 sets bit 10.
        const unsigned hits =
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(r0, most, _CMP_EQ_OQ))) |
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(r1, most, _CMP_EQ_OQ))) << 8 |
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(r2, most, _CMP_EQ_OQ))) << 16 |
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(r3, most, _CMP_EQ_OQ))) << 24;
        return hits != 0 ? std::countr_zero(hits) : 0;
    }
    __m256 top = _mm256_set1_ps(kNone);
    for (const float* f = begin; f != end; f += 24)
        top = _mm256_max_ps(reachOf(f), top);
    const __m128 half = greatest(top);
    if (_mm_cvtss_f32(half) == kNone)
        return 0;
    const __m256 most = _mm256_set_m128(half, half);
    for (const float* f = begin; f != end; f += 24) {
        const int hits = _mm256_movemask_ps(_mm256_cmp_ps(reachOf(f), most, _CMP_EQ_OQ));
        if (hits != 0)
            return static_cast<int>((f - begin) / 3) + std::countr_zero(static_cast<unsigned>(hits));
    }
    return 0;
}
#endif

}  // namespace

void AllowAvxInHullShapes(bool allow) {
    avxAllowed = allow;
}

HullShape::HullShape(const btScalar* points, int count, int stride)
    : btConvexHullShape(points, count, stride) {
    m_shapeType = kHullShapeType;
    const int n = getNumPoints();
    // The width decides both the layout and the search, so it is set before the lanes are filled.
    // Group counts round up: 9 points at width 8 take two groups, 48 floats.
    width_ = UseAvx() ? 8 : 4;
    const int groups = (n + width_ - 1) / width_;
    lanes_.assign(static_cast<std::size_t>(groups * width_ * 3), 0.0f);
    for (int g = 0; g < groups; ++g) {
        for (int lane = 0; lane < width_; ++lane) {
            const int i = g * width_ + lane;
            const btVector3& p = m_unscaledPoints[i < n ? i : 0];
            // At width 8, point 9 is lane 1 of group 1: its x, y and z go to 25, 33 and 41.
            for (int axis = 0; axis < 3; ++axis)
                lanes_[static_cast<std::size_t>((3 * g + axis) * width_ + lane)] = p[axis];
        }
    }
}

btVector3 HullShape::localGetSupportingVertexWithoutMargin(const btVector3& dir) const {
    // With no points Farthest would still answer 0, an index that doesn't exist.
    if (getNumPoints() == 0)
        return btVector3(0, 0, 0);
    // (p * s) . dir equals p . (dir * s), so a change of scaling needs no new lanes_.
    return m_unscaledPoints[Farthest(dir * m_localScaling)] * m_localScaling;
}

int HullShape::Farthest(const btVector3& dir) const {
    const float* begin = lanes_.data();
    const float* end = begin + lanes_.size();
#if defined(RW_HULL_SHAPE_AVX)
    // Goes by the stored width, not UseAvx(), since lanes laid out in eights must be read in
    // eights even if AVX has been disallowed since.
    if (width_ == 8)
        return FarthestAvx(begin, end, dir);
#endif
#if defined(__SSE2__)
    return FarthestSse(begin, end, dir);
#else
    (void)begin;
    (void)end;
    btScalar most = 0;
    const long i = dir.maxDot(&m_unscaledPoints[0], getNumPoints(), most);
    return i < 0 ? 0 : static_cast<int>(i);
#endif
}

}  // namespace engine::detail
