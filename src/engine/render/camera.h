#pragma once
// A perspective camera looking along its object's +z. The conversions between world and screen use
// the screen size (engine::Screen), so they give the same answers with a window or headless.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {

class World;

class Camera : public Component {
public:
    ~Camera() override;
    std::string TypeName() const override { return "Camera"; }

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// The first enabled camera on an active object tagged "MainCamera" in the current world, or null.
    static Camera* main();
    /// The same for a given world.
    static Camera* MainOf(World& world);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// World to camera space (x right, y up, z forward, no scale).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// Screen pixels from the bottom-left in x and y; z is the depth in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at screen (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through a screen point, direction of unit length.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen.x, screen.y)); }

private:
    Vec3 ViewDirection(const Vec2& screen) const;  // camera space, z = 1
};

}  // namespace engine
