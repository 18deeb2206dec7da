#pragma once
// Making tweens. Each starts on the current world's tween manager at once (after its delay) and
// reads its start value when it first moves; without a manager it logs an error and does nothing.
// A tween stops safely when the object it animates is destroyed.

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "libs/tween/tween.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace tween {

using engine::Vec3;

Tween Move(engine::Transform& target, Vec3 to, float duration);
Tween MoveLocal(engine::Transform& target, Vec3 to, float duration);
/// To Euler angles in degrees, the short way round.
Tween Rotate(engine::Transform& target, Vec3 eulerTo, float duration);
Tween RotateLocal(engine::Transform& target, Vec3 eulerTo, float duration);
Tween Scale(engine::Transform& target, Vec3 to, float duration);
Tween Scale(engine::Transform& target, float to, float duration);

/// Kicks the local scale by `punch` and springs back, `vibrato` swings per second, swinging past the
/// start by up to `elasticity` (0 to 1) of the punch. Ends exactly where it started.
Tween PunchScale(engine::Transform& target, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

/// Shakes the local position by up to `strength` per axis, `vibrato` shakes per second, each shake
/// turning up to `randomness` degrees away from straight back; with `snapping` values are whole
/// units; with `fadeOut` the shakes die down. Ends where it started. A shake that starts while another
/// shakes the same value takes over from it (the first one's start is kept, so shakes never drift).
Tween ShakePosition(engine::Transform& target, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
/// Shakes the local rotation by up to `strength` degrees per axis, like ShakePosition.
Tween ShakeRotation(engine::Transform& target, float duration, Vec3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);

enum class PathType {
    Linear,      // straight segments
    CatmullRom,  // a curve through the points
};

/// Moves the local position from where it is through `points` (full 3D, no axis held) at an even
/// speed along the path; `resolution` is the number of pieces each curved segment is measured in.
Tween PathLocal(engine::Transform& target, std::vector<Vec3> points, float duration,
                PathType type = PathType::Linear, int resolution = 10);

/// Any float through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
/// The same, stopping safely once `owner` is destroyed.
Tween To(engine::Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
         float duration);

/// An empty sequence, playing on the current manager.
Sequence MakeSequence();

}  // namespace tween
