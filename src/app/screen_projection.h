#pragma once
// Where world points fall on the screen through one camera, for a whole look of the bot's eyes: the
// camera's matrices are made once, and a sphere can be asked about before any point in it is worked
// out.

#include <array>

#include "engine/core/math.h"

namespace engine {
class Camera;
}

namespace app {

class ScreenProjection {
public:
    /// The camera as it is now; `screenWidth` and `screenHeight` bound the points that count as on
    /// screen (the camera's own pixel size maps them).
    ScreenProjection(const engine::Camera& camera, float screenWidth, float screenHeight);

    /// Camera::WorldToScreenPoint with the matrices made once (the same arithmetic, so the same
    /// points to the last bit): x and y in pixels, z the distance along the camera's view.
    engine::Vec3 ToScreen(const engine::Vec3& world) const;
    /// In front of the near plane and inside the screen, edges included.
    bool OnScreen(const engine::Vec3& screen) const;
    /// True only when no point within `radius` of `centre` is OnScreen(ToScreen(point)): the sphere
    /// lies wholly behind the near plane or beyond one edge of the screen, by more than the rounding
    /// of either test could make up. False whenever that is not certain.
    bool Misses(const engine::Vec3& centre, float radius) const;
    /// Whether the whole sphere is in front of the near plane and within the screen's edges, as a
    /// hint only (where a sphere is not worth cutting up): no point's fate may hang on it.
    bool Holds(const engine::Vec3& centre, float radius) const;

private:
    // A half-space "n·p + d >= 0" that holds every point on screen; `spread` and `spreadD` give the
    // size of the numbers its test works with, for the room left for rounding.
    struct Plane {
        glm::dvec3 n{0.0};
        double length = 0.0;  // of n
        double d = 0.0;
        double spread = 0.0;
        double spreadD = 0.0;
    };
    void MakePlanes() const;

    engine::Mat4 view_;
    engine::Mat4 projection_;
    float pixelWidth_;
    float pixelHeight_;
    float screenWidth_;
    float screenHeight_;
    float near_;
    mutable std::array<Plane, 5> planes_{};
    mutable int planeCount_ = -1;  // not made yet
};

}  // namespace app
