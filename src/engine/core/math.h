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
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
