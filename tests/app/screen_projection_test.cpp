/*
 * Checks the sphere tests of ScreenProjection, Misses and Holds, and the point tests they must
 * agree with, ToScreen and OnScreen. The random test lays spheres around the borders of the view
 * and searches for a point that contradicts the answer; the other tests use hand-picked spheres
 * and points. The fixture supplies the world, its camera and one generator with a fixed seed,
 * shared by PlaceCamera, InBall and the test body, so an added or reordered draw changes the cases
 * after it.
 */
#include "app/screen_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

using engine::Vec3;

class ScreenProjectionTest : public ::testing::Test {
protected:
    ScreenProjectionTest() {
        engine::Screen::SetSize(1080, 1920);
        camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    ~ScreenProjectionTest() override {
        // The screen size is global state that would otherwise leak into later tests of the same
        // process.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    void PlaceCamera() {
        std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
        std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
        camera->transform().SetPosition({spread(random), spread(random), spread(random)});
        // The factors limit the turn about x to 90 degrees either way and about z to 36, while y
        // covers the full circle.
        camera->transform().SetEulerAngles({angle(random) * 0.5f, angle(random), angle(random) * 0.2f});
        camera->fieldOfView = std::uniform_real_distribution<float>(30.0f, 90.0f)(random);
        camera->nearClipPlane = std::uniform_real_distribution<float>(0.05f, 1.0f)(random);
    }
    // Draws a point spread evenly through the ball. Three normal draws give a direction with no
    // preferred axis. Volume grows with the cube of the distance, so the cube root keeps points
    // from crowding at the centre: a draw of 0.5 lands at about 0.79 of the radius.
    Vec3 InBall(const Vec3& centre, float radius) {
        std::normal_distribution<float> normal;
        Vec3 d(normal(random), normal(random), normal(random));
        const float r = radius * std::cbrt(std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
        return centre + glm::normalize(d) * r;
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    std::mt19937 random{12345};
};

// Spheres laid across each edge of the screen and across the near plane, by a hair or by a lot, for
// many cameras and screen sizes: a sphere holding a point on screen is never missed, and no point of
// a missed sphere is on screen.
TEST_F(ScreenProjectionTest, NeverMissesASphereWithAPointOnScreen) {
    int missed = 0, kept = 0;
    for (int c = 0; c < 40; ++c) {
        PlaceCamera();
        std::uniform_real_distribution<float> size(0.5f, 1.5f);
        // Width runs from 540 to 1620 and height from 960 to 2880, drawn separately so that the
        // aspect ratio varies too.
        const float width = 1080.0f * size(random);
        const float height = 1920.0f * size(random);
        const ScreenProjection projection(*camera, width, height);
        const Vec3 forward = camera->transform().forward();
        for (int i = 0; i < 200; ++i) {
            const float depth = std::uniform_real_distribution<float>(camera->nearClipPlane, 300.0f)(random);
            const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
            // A point on one edge of the screen (or on the near plane) and the way out from there.
            Vec3 edge, out;
            // For the four sides, out joins two points of equal depth, so it need not be at right
            // angles to the slanted side of the view. A sphere with a small positive gap may
            // therefore still cross that side, and only a negative gap leads to a firm expectation
            // below.
            switch (i % 5) {
                case 0:
                    edge = camera->ScreenToWorldPoint({0.0f, u * height, depth});
                    out = camera->ScreenToWorldPoint({-10.0f, u * height, depth}) - edge;
                    break;
                case 1:
                    edge = camera->ScreenToWorldPoint({width, u * height, depth});
                    out = camera->ScreenToWorldPoint({width + 10.0f, u * height, depth}) - edge;
                    break;
                case 2:
                    edge = camera->ScreenToWorldPoint({u * width, 0.0f, depth});
                    out = camera->ScreenToWorldPoint({u * width, -10.0f, depth}) - edge;
                    break;
                case 3:
                    edge = camera->ScreenToWorldPoint({u * width, height, depth});
                    out = camera->ScreenToWorldPoint({u * width, height + 10.0f, depth}) - edge;
                    break;
                default:
                    edge =
                        camera->ScreenToWorldPoint({u * width, (1.0f - u) * height, camera->nearClipPlane});
                    out = -forward;
                    break;
            }
            out = glm::normalize(out);
            // Spreads the radius evenly on a logarithmic scale, from about 0.0025 to 7.4, so tiny
            // spheres come up as often as large ones.
            const float radius = std::exp(std::uniform_real_distribution<float>(-6.0f, 2.0f)(random));
            // The gap runs from half a radius over the edge to three radii clear of it, and every
            // third sphere has it shrunk a thousandfold to sit almost touching. As 3 and 5 share
            // no factor, each of the five borders gets both kinds.
            const float gap = radius * std::uniform_real_distribution<float>(-0.5f, 3.0f)(random) *
                              (i % 3 == 0 ? 1e-3f : 1.0f);
            const Vec3 centre = edge + out * (radius + gap);
            const bool misses = projection.Misses(centre, radius);
            (misses ? missed : kept)++;
            // Inside the sphere and just inside the screen, when the sphere reaches over the edge.
            const Vec3 inner = edge + out * (gap * 0.5f);
            // With radius 2 and gap -1 the centre lies 1 beyond the edge and inner 0.5 on the near
            // side of it, which is 1.5 from the centre and so within the sphere. OnScreen is still
            // asked, because another border may cut that point off.
            if (gap < 0.0f && projection.OnScreen(projection.ToScreen(inner))) {
                EXPECT_FALSE(misses) << "camera " << c << " sphere " << i;
            }
            // A kept sphere that lies wholly off screen is no failure here; what must never happen
            // is a miss for a sphere that shows.
            if (!misses)
                continue;
            for (int k = 0; k < 50; ++k) {
                const Vec3 p = InBall(centre, radius);
                ASSERT_FALSE(projection.OnScreen(projection.ToScreen(p)))
                    << "camera " << c << " sphere " << i;
            }
        }
    }
    // Both answers came up often, so the cases above tested something.
    EXPECT_GT(missed, 1000);
    // There are 40 * 200 = 8000 spheres, so each answer must make up more than an eighth of them.
    EXPECT_GT(kept, 1000);
}

TEST_F(ScreenProjectionTest, MissesSpheresBehindOrBesideTheCameraOnlyAndHoldsThoseWellInside) {
    // The eye is at z = -5 and looks along +z. The sphere at z = -10 ends at -6 with radius 4,
    // still behind the eye, but reaches -4 with radius 6, which is in front of it.
    camera->transform().SetPosition({0, 2, -5});
    const ScreenProjection projection(*camera, 1080.0f, 1920.0f);
    EXPECT_TRUE(projection.Misses({0, 2, -10}, 4.0f)) << "behind";
    EXPECT_TRUE(projection.Misses({0, 2, -5.2f}, 0.4f)) << "around the eye, short of the near plane";
    EXPECT_TRUE(projection.Misses({60, 2, 5}, 10.0f)) << "far to the right";
    EXPECT_TRUE(projection.Misses({0, -80, 5}, 10.0f)) << "far below";
    EXPECT_FALSE(projection.Misses({0, 2, 20}, 0.0f)) << "straight ahead";
    EXPECT_FALSE(projection.Misses({0, 2, -10}, 6.0f)) << "behind, but reaching past the near plane";
    EXPECT_FALSE(projection.Misses({60, 2, 5}, 60.0f)) << "to the right, but reaching into view";
    // A NaN or a negative radius must not count as a miss: a sphere that cannot be judged is kept.
    EXPECT_FALSE(projection.Misses({0, 2, 20}, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(projection.Misses({0, 2, -10}, -1.0f));
    EXPECT_FALSE(projection.Misses({std::numeric_limits<float>::quiet_NaN(), 2, -10}, 1.0f));

    // Holds is not the negation of Misses. It asks for the whole sphere to be in view, so one that
    // shows only in part must give false from both.
    EXPECT_TRUE(projection.Holds({0, 2, 20}, 1.0f)) << "straight ahead";
    EXPECT_FALSE(projection.Holds({0, 2, 20}, 20.0f)) << "ahead, but wider than the view";
    EXPECT_FALSE(projection.Holds({0, 2, -4.9f}, 0.5f)) << "across the near plane";
    EXPECT_FALSE(projection.Holds({60, 2, 5}, 10.0f)) << "far to the right";
    EXPECT_FALSE(projection.Holds({0, 2, 20}, std::numeric_limits<float>::quiet_NaN()));
}

// The screen test counts the screen's edges in, and the near plane out.
TEST_F(ScreenProjectionTest, OnScreenKeepsTheEdgesAndDropsTheNearPlane) {
    const ScreenProjection projection(*camera, 1080.0f, 1920.0f);
    EXPECT_TRUE(projection.OnScreen({0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(projection.OnScreen({1080.0f, 1920.0f, 1.0f}));
    EXPECT_FALSE(projection.OnScreen({1080.5f, 10.0f, 1.0f}));
    EXPECT_FALSE(projection.OnScreen({10.0f, -0.5f, 1.0f}));
    EXPECT_FALSE(projection.OnScreen({10.0f, 10.0f, camera->nearClipPlane}));
    const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
    // Compared without a tolerance, so ToScreen has to yield exactly the same floats as the
    // camera's own projection.
    EXPECT_EQ(projection.ToScreen(ahead), camera->WorldToScreenPoint(ahead));
}

}  // namespace
}  // namespace app
