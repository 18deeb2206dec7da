#include "engine/physics/hull_box.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace engine::detail {

void HullBox(const HullShape& hull, const btTransform& pose, btScalar margin, btVector3& mn, btVector3& mx) {
#if defined(__SSE2__)
    btVector3 lo, hi;
    hull.LocalBox(lo, hi);
    // Whole btVector3s are loaded; their fourth lanes only ever reach the fourth lane of the answer,
    // which is left out.
    const __m128 low = _mm_loadu_ps(&lo.x()), high = _mm_loadu_ps(&hi.x());
    const __m128 half = _mm_set1_ps(0.5f);
    // Half the extents grown by the margin, and the middle, in the hull's space.
    const __m128 extents = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), half), _mm_set1_ps(margin));
    const __m128 middle = _mm_mul_ps(_mm_add_ps(high, low), half);
    // The basis by columns: lane r of column c is row r's element c, so that a sum over the columns
    // is each row's dot product, summed in the same order.
    const btMatrix3x3& b = pose.getBasis();
    __m128 c0 = _mm_loadu_ps(&b[0].x()), c1 = _mm_loadu_ps(&b[1].x()), c2 = _mm_loadu_ps(&b[2].x());
    __m128 c3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    auto along = [](__m128 v, __m128 x, __m128 y, __m128 z) {
        return _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_shuffle_ps(v, v, 0x00), x), _mm_mul_ps(_mm_shuffle_ps(v, v, 0x55), y)),
            _mm_mul_ps(_mm_shuffle_ps(v, v, 0xAA), z));
    };
    const __m128 centre = _mm_add_ps(along(middle, c0, c1, c2), _mm_loadu_ps(&pose.getOrigin().x()));
    const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 reach = along(extents, _mm_and_ps(c0, abs), _mm_and_ps(c1, abs), _mm_and_ps(c2, abs));
    alignas(16) float lower[4], upper[4];
    _mm_store_ps(lower, _mm_sub_ps(centre, reach));
    _mm_store_ps(upper, _mm_add_ps(centre, reach));
    mn.setValue(lower[0], lower[1], lower[2]);
    mx.setValue(upper[0], upper[1], upper[2]);
#else
    hull.getNonvirtualAabb(pose, mn, mx, margin);
#endif
}

}  // namespace engine::detail
