#include "engine/anim/euler_rotations.h"

#include <cmath>

namespace engine {

namespace {

// The factor math::Euler turns degrees into radians with, to the bit.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// math::Euler(degrees), its full products, with no sine taken for an angle of +0: that turn is
// (1, +0, +0, +0), as math::Euler's own would come out. A NaN or an infinity makes NaNs, whose bits
// hang on the order the products are taken in, so such angles get math::Euler's own.
Quat FullProducts(const Vec3& degrees) {
    if (!std::isfinite(degrees.x) || !std::isfinite(degrees.y) || !std::isfinite(degrees.z))
        return math::Euler(degrees);
    auto turn = [](float angle, const Vec3& axis) {
        return std::bit_cast<std::uint32_t>(angle) == 0u ? Quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                         : glm::angleAxis(angle * kDegToRad, axis);
    };
    return turn(degrees.y, math::kUp) * turn(degrees.x, math::kRight) * turn(degrees.z, math::kForward);
}

}  // namespace

Quat EulerRotations::Convert(const Vec3& degrees) {
    // The three turns as math::Euler makes them: yaw (cy, ±0, sy, ±0), pitch (cx, sx, ±0, ±0) and roll
    // (cz, ±0, ±0, sz), each zero signed as the sine; an angle of +0 turns (1, +0, +0, +0).
    auto turn = [](float angle, const Vec3& axis) { return glm::angleAxis(angle * kDegToRad, axis); };
    // Each sum of the full products (yaw * pitch) * roll is taken term by term, left to right. A
    // signed zero added to or taken from a number that is not zero leaves it as it is, and one added
    // to or taken from +0, or from the +0 of a sum that cancels, leaves +0; so the terms of the
    // turns' zeros can be left out while the term that stays first is not zero, and a sum of zeros
    // alone that starts from +0 is +0. Other cases (a sine of -0, an underflow, a NaN, which no
    // check of "not zero" passes) take the full products.
    auto nonzero = [](float v) { return std::fabs(v) > 0.0f; };
    auto isPlusZero = [](float v) { return std::bit_cast<std::uint32_t>(v) == 0u; };
    if (isPlusZero(degrees.y)) {
        // No yaw, as most animated parts turn: one or two terms of each sum are left.
        const bool noPitch = isPlusZero(degrees.x);
        const bool noRoll = isPlusZero(degrees.z);
        if (noPitch && noRoll)
            return Quat(1.0f, 0.0f, 0.0f, 0.0f);
        if (noPitch) {
            const Quat roll = turn(degrees.z, math::kForward);
            return nonzero(roll.z) ? Quat(roll.w, 0.0f, 0.0f, roll.z) : FullProducts(degrees);
        }
        const Quat pitch = turn(degrees.x, math::kRight);
        if (noRoll)
            return nonzero(pitch.x) ? Quat(pitch.w, pitch.x, 0.0f, 0.0f) : FullProducts(degrees);
        const Quat roll = turn(degrees.z, math::kForward);
        const Quat q(pitch.w * roll.w, pitch.x * roll.w, -(pitch.x * roll.z), pitch.w * roll.z);
        if (nonzero(q.w) && nonzero(q.x) && nonzero(q.y) && nonzero(q.z))
            return q;
        return FullProducts(degrees);
    }
    // A yaw beside an angle of +0 leaves a sum whose first term is a zero.
    if (isPlusZero(degrees.x) || isPlusZero(degrees.z))
        return FullProducts(degrees);
    const Quat yaw = turn(degrees.y, math::kUp);
    const Quat pitch = turn(degrees.x, math::kRight);
    const Quat roll = turn(degrees.z, math::kForward);
    // yaw * pitch: one term of each sum is left.
    const Quat a(yaw.w * pitch.w, yaw.w * pitch.x, yaw.y * pitch.w, -(yaw.y * pitch.x));
    if (!(nonzero(a.w) && nonzero(a.x) && nonzero(a.y) && nonzero(a.z)))
        return FullProducts(degrees);
    // (yaw * pitch) * roll: two terms of each sum are left.
    const float ww = a.w * roll.w;
    const float xw = a.x * roll.w;
    const float yw = a.y * roll.w;
    const float wz = a.w * roll.z;
    if (!(nonzero(ww) && nonzero(xw) && nonzero(yw) && nonzero(wz)))
        return FullProducts(degrees);
    return Quat(ww - a.z * roll.z, xw + a.y * roll.z, yw - a.x * roll.z, wz + a.z * roll.w);
}

Quat EulerRotations::Remember(Entry& e, const Vec3& degrees) {
    e.x = std::bit_cast<std::uint32_t>(degrees.x);
    e.y = std::bit_cast<std::uint32_t>(degrees.y);
    e.z = std::bit_cast<std::uint32_t>(degrees.z);
    e.rotation = Convert(degrees);
    return e.rotation;
}

}  // namespace engine
