#include "engine/physics/hull_shape.h"

#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace engine::detail {

HullShape::HullShape(const btScalar* points, int count, int stride)
    : btConvexHullShape(points, count, stride) {
    m_shapeType = kHullShapeType;
    const int n = getNumPoints();
    const int groups = (n + 3) / 4;
    fours_.assign(static_cast<std::size_t>(groups) * 12, 0.0f);
    for (int g = 0; g < groups; ++g) {
        for (int lane = 0; lane < 4; ++lane) {
            const int i = 4 * g + lane < n ? 4 * g + lane : 0;
            const btVector3& p = m_unscaledPoints[i];
            for (int axis = 0; axis < 3; ++axis)
                fours_[static_cast<std::size_t>(12 * g + 4 * axis + lane)] = p[axis];
        }
    }
}

btVector3 HullShape::localGetSupportingVertexWithoutMargin(const btVector3& dir) const {
    if (getNumPoints() == 0)
        return btVector3(0, 0, 0);
    return m_unscaledPoints[Farthest(dir * m_localScaling)] * m_localScaling;
}

int HullShape::Farthest(const btVector3& dir) const {
    constexpr float kNone = -std::numeric_limits<float>::infinity();
#if defined(__SSE2__)
    // The greatest reach first (a NaN reach never wins: the maximum keeps its second operand when
    // either is NaN), then the first point that reaches it, the same sums again.
    const __m128 dx = _mm_set1_ps(dir.x()), dy = _mm_set1_ps(dir.y()), dz = _mm_set1_ps(dir.z());
    auto reachOf = [&](const float* f) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(f), dx), _mm_mul_ps(_mm_loadu_ps(f + 4), dy)),
                          _mm_mul_ps(_mm_loadu_ps(f + 8), dz));
    };
    const float* begin = fours_.data();
    const float* end = begin + fours_.size();
    __m128 top = _mm_set1_ps(kNone);
    for (const float* f = begin; f != end; f += 12)
        top = _mm_max_ps(reachOf(f), top);
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(1, 0, 3, 2)));
    top = _mm_max_ps(top, _mm_shuffle_ps(top, top, _MM_SHUFFLE(2, 3, 0, 1)));
    if (_mm_cvtss_f32(top) == kNone)
        return 0;  // Bullet's loop finds none greater than minus infinity
    for (const float* f = begin; f != end; f += 12) {
        const int hits = _mm_movemask_ps(_mm_cmpeq_ps(reachOf(f), top));
        if (hits != 0)
            return static_cast<int>((f - begin) / 3) + std::countr_zero(static_cast<unsigned>(hits));
    }
    return 0;
#else
    btScalar most = 0;
    const long i = dir.maxDot(&m_unscaledPoints[0], getNumPoints(), most);
    return i < 0 ? 0 : static_cast<int>(i);
#endif
}

}  // namespace engine::detail
