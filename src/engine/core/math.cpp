#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // fmod of a tiny negative number plus 360 can round up to exactly 360.
    if (d >= 360.0f)
        d = 0.0f;
    return d;
}

}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len <= 0.0f)
        return Identity();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat Euler(float x, float y, float z) {
    // The same turns as AngleAxis about each axis; the axes are unit length, so its normalising
    // would change no bit and is left out.
    return glm::angleAxis(y * kDegToRad, kUp) * glm::angleAxis(x * kDegToRad, kRight) *
           glm::angleAxis(z * kDegToRad, kForward);
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // With R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    // R(1,0) = sin z cos x, R(1,1) = cos z cos x.
    float r12 = m[2][1];
    float sx = glm::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return Vec3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    Quat r(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
           a.z + (end.z - a.z) * t);
    float len = glm::length(r);
    return len > 0.0f ? r / len : Identity();
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float flen = glm::length(forward);
    if (flen <= 1e-6f)
        return Identity();
    Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-6f) {
        // Up is parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

float Angle(const Vec3& a, const Vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f)
        return 0.0f;
    float c = glm::clamp(glm::dot(a, b) / den, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
float LerpFloat(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float WrapAngle(float degrees) {
    float d = Wrap360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f)
        return target;
    return current + d / len * maxDelta;
}

}  // namespace engine::math
