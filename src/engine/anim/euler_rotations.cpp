#include "engine/anim/euler_rotations.h"

namespace engine {

Quat EulerRotations::TurnAbout(int axis, float degrees) {
    static constexpr Vec3 kAxes[3] = {math::kRight, math::kUp, math::kForward};
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    Turn& t =
        turns_[static_cast<std::size_t>(axis) * kTurnSlots + ((bits * 0x9E3779B1u) >> (32 - kTurnBits))];
    if (t.angle == bits && bits != kEmpty)
        return t.rotation;
    t.angle = bits;
    // math::Euler's factor for this axis, written the same way.
    t.rotation = glm::angleAxis(degrees * math::kDegToRad, kAxes[axis]);
    return t.rotation;
}

Quat EulerRotations::Convert(Entry& e, const Vec3& degrees) {
    e.x = std::bit_cast<std::uint32_t>(degrees.x);
    e.y = std::bit_cast<std::uint32_t>(degrees.y);
    e.z = std::bit_cast<std::uint32_t>(degrees.z);
    // math::Euler: about y, times about x, times about z.
    const Quat yaw = TurnAbout(1, degrees.y);
    const Quat pitch = TurnAbout(0, degrees.x);
    const Quat roll = TurnAbout(2, degrees.z);
    e.rotation = yaw * pitch * roll;
    return e.rotation;
}

}  // namespace engine
