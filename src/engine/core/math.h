#pragma once
// Vectors, quaternions and the rotation conventions the game's numbers assume: a left-handed world
// with y up and z forward; Euler angles in degrees (x pitch, y yaw, z roll) applied z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// The identity rotation.
inline Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees: roll about z first, then pitch about x, then yaw about y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);

/// Rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, const Vec3& axis);

/// Normalised linear blend of two rotations, taking the short way; t is clamped to [0, 1].
Quat Lerp(const Quat& a, const Quat& b, float t);
/// Spherical blend of two rotations; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Angle in degrees between two directions.
float Angle(const Vec3& a, const Vec3& b);

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float value);

float Clamp01(float v);
float LerpFloat(float a, float b, float t);
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t);
/// Angle in degrees wrapped to (-180, 180].
float WrapAngle(float degrees);
/// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Translation, rotation and scale composed into one matrix (scale first).
inline Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // glm::mat4_cast's products and sums, then each column times its scale, written out (inline, so
    // a world matrix's product takes it in registers); the same operations in the same order.
    const Quat& q = rotation;
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    Mat4 m;
    m[0] = Vec4((1.0f - 2.0f * (qyy + qzz)) * scale.x, (2.0f * (qxy + qwz)) * scale.x,
                (2.0f * (qxz - qwy)) * scale.x, 0.0f * scale.x);
    m[1] = Vec4((2.0f * (qxy - qwz)) * scale.y, (1.0f - 2.0f * (qxx + qzz)) * scale.y,
                (2.0f * (qyz + qwx)) * scale.y, 0.0f * scale.y);
    m[2] = Vec4((2.0f * (qxz + qwy)) * scale.z, (2.0f * (qyz - qwx)) * scale.z,
                (1.0f - 2.0f * (qxx + qyy)) * scale.z, 0.0f * scale.z);
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace math
}  // namespace engine
