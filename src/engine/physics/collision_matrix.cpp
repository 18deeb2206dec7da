/*
 * Keeps one 32-bit row per layer, bit b of row a saying whether a and b meet; both rows change
 * together, so the table stays symmetric.
 */
#include "engine/physics/collision_matrix.h"

namespace engine {

std::uint32_t CollisionMatrix::rows_[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};

bool CollisionMatrix::Collides(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return (rows_[a] >> b) & 1u;
}

void CollisionMatrix::SetCollides(int a, int b, bool collide) {
    // A pair already set as asked leaves the version alone.
    if (a < 0 || a >= 32 || b < 0 || b >= 32 || Collides(a, b) == collide)
        return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        // Parting 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    ++version_;
}

std::uint32_t CollisionMatrix::Mask(int layer) {
    return layer >= 0 && layer < 32 ? rows_[layer] : 0u;
}

void CollisionMatrix::Reset() {
    for (std::uint32_t& row : rows_)
        row = ~0u;
    ++version_;
}

}  // namespace engine
