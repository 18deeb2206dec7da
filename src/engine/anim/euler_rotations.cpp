#include "engine/anim/euler_rotations.h"

#include <bit>

namespace engine {

Quat EulerRotations::Of(const Vec3& degrees) {
    // Bits, not values: -0 and 0 may turn into rotations that differ in a signed zero.
    const std::uint32_t x = std::bit_cast<std::uint32_t>(degrees.x);
    const std::uint32_t y = std::bit_cast<std::uint32_t>(degrees.y);
    const std::uint32_t z = std::bit_cast<std::uint32_t>(degrees.z);
    if (entries_.empty())
        entries_.resize(kSlots);
    const std::uint64_t hash = std::uint64_t{x} * 0x9E3779B97F4A7C15ull ^
                               std::uint64_t{y} * 0xC2B2AE3D27D4EB4Full ^
                               std::uint64_t{z} * 0x165667B19E3779F9ull;
    Entry& e = entries_[(hash >> 40) & (kSlots - 1)];
    if (!e.used || e.x != x || e.y != y || e.z != z) {
        e.x = x;
        e.y = y;
        e.z = z;
        e.used = true;
        e.rotation = math::Euler(degrees);
    }
    return e.rotation;
}

}  // namespace engine
