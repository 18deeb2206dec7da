#include "engine/anim/euler_rotations.h"

namespace engine {

Quat EulerRotations::Convert(Entry& e, const Vec3& degrees) {
    e.x = std::bit_cast<std::uint32_t>(degrees.x);
    e.y = std::bit_cast<std::uint32_t>(degrees.y);
    e.z = std::bit_cast<std::uint32_t>(degrees.z);
    e.rotation = math::Euler(degrees);
    return e.rotation;
}

}  // namespace engine
