#include "app/screen_projection.h"

#include <cmath>

#include "engine/render/camera.h"

namespace app {
namespace {

// The room a sphere must clear a plane by, as a share of the size of the numbers in the test. Each
// point's test rounds floats through a chain of a few matrices (errors near 1e-6 of those numbers);
// a hundred times that keeps a sphere from ever being dropped for a point that would have passed.
constexpr double kRoom = 1e-4;

glm::dvec4 Row(const glm::dmat4& m, int i) {
    return {m[0][i], m[1][i], m[2][i], m[3][i]};
}

}  // namespace

ScreenProjection::ScreenProjection(const engine::Camera& camera, float screenWidth, float screenHeight)
    : view_(camera.worldToCameraMatrix()),
      projection_(camera.projectionMatrix()),
      pixelWidth_(static_cast<float>(camera.pixelWidth())),
      pixelHeight_(static_cast<float>(camera.pixelHeight())),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      near_(camera.nearClipPlane) {}

// Most looks ask about no sphere at all: the planes are made for the first one.
void ScreenProjection::MakePlanes() const {
    planeCount_ = 0;
    const glm::dmat4 view(view_);
    const glm::dvec4 depth = Row(view, 2);
    Plane front;
    front.n = glm::dvec3(depth);
    front.length = glm::length(front.n);
    front.d = depth.w - near_;
    front.spread = front.length;
    front.spreadD = std::abs(depth.w) + std::abs(static_cast<double>(near_));
    planes_[planeCount_++] = front;

    // The screen's edges are planes through the eye only when the clip w is the view depth, which is
    // then above the near plane's positive distance for every point in front of it.
    const glm::vec4 wRow(projection_[0][3], projection_[1][3], projection_[2][3], projection_[3][3]);
    if (!(near_ > 0.0f) || wRow != glm::vec4(0.0f, 0.0f, 1.0f, 0.0f) || !(pixelWidth_ > 0.0f) ||
        !(pixelHeight_ > 0.0f))
        return;
    std::array<glm::dvec4, 4> rows{};
    const glm::dmat4 clip = glm::dmat4(projection_) * view;
    // Each clip row with the size of the numbers a point's float test adds up for it.
    std::array<glm::dvec4, 4> spreads{};
    for (int i = 0; i < 4; ++i) {
        rows[i] = Row(clip, i);
        for (int j = 0; j < 4; ++j) {
            const double p = std::abs(static_cast<double>(projection_[j][i]));
            if (p == 0.0)
                continue;  // most of a perspective matrix
            const glm::dvec4 v = Row(view, j);
            spreads[i] += p * glm::dvec4(std::abs(v.x), std::abs(v.y), std::abs(v.z), std::abs(v.w));
        }
    }
    auto side = [&](int axis, double k, double sign) {
        Plane plane;
        const glm::dvec4 r = sign * (rows[axis] - k * rows[3]);
        plane.n = glm::dvec3(r);
        plane.length = glm::length(plane.n);
        plane.d = r.w;
        const glm::dvec4 s = spreads[axis] + (1.0 + std::abs(k)) * spreads[3];
        plane.spread = glm::length(glm::dvec3(s));
        plane.spreadD = s.w;
        planes_[planeCount_++] = plane;
    };
    // Pixel x = (ndc + 1) / 2 * pixel width lies in [0, screen width] for ndc in [-1, kx].
    const double kx = 2.0 * screenWidth_ / pixelWidth_ - 1.0;
    const double ky = 2.0 * screenHeight_ / pixelHeight_ - 1.0;
    side(0, -1.0, 1.0);
    side(0, kx, -1.0);
    side(1, -1.0, 1.0);
    side(1, ky, -1.0);
}

engine::Vec3 ScreenProjection::ToScreen(const engine::Vec3& world) const {
    engine::Vec4 view = view_ * engine::Vec4(world, 1.0f);
    engine::Vec4 clip = projection_ * view;
    if (clip.w == 0.0f)
        return engine::Vec3(0.0f, 0.0f, view.z);
    engine::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return engine::Vec3((ndc.x + 1.0f) * 0.5f * pixelWidth_, (ndc.y + 1.0f) * 0.5f * pixelHeight_, view.z);
}

bool ScreenProjection::OnScreen(const engine::Vec3& screen) const {
    return !(screen.z <= near_ || screen.x < 0.0f || screen.y < 0.0f || screen.x > screenWidth_ ||
             screen.y > screenHeight_);
}

bool ScreenProjection::Misses(const engine::Vec3& centre, float radius) const {
    if (planeCount_ < 0)
        MakePlanes();
    const double r = radius;
    if (!(r >= 0.0))
        return false;
    const glm::dvec3 c(centre);
    const double reach = glm::length(c) + r;
    for (int i = 0; i < planeCount_; ++i) {
        const Plane& plane = planes_[i];
        const double deepest = glm::dot(plane.n, c) + plane.d + r * plane.length;
        if (deepest < -kRoom * (plane.spread * reach + plane.spreadD))
            return true;
    }
    return false;
}

bool ScreenProjection::Holds(const engine::Vec3& centre, float radius) const {
    if (planeCount_ < 0)
        MakePlanes();
    if (planeCount_ < static_cast<int>(planes_.size()))
        return false;  // the edges are not planes here
    const glm::dvec3 c(centre);
    const double r = radius;
    for (const Plane& plane : planes_) {
        if (!(glm::dot(plane.n, c) + plane.d - r * plane.length > 0.0))
            return false;
    }
    return true;
}

}  // namespace app
