// The hull shrink against Bullet's own, over shapes like the game's parts and awkward ones.

#include "engine/physics/hull_shrink.h"

#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btMatrix3x3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265f;

std::vector<btVector3> Scaled(std::vector<btVector3> points, const btVector3& scale) {
    for (btVector3& p : points)
        p *= scale;
    return points;
}

std::vector<btVector3> Cube() {
    std::vector<btVector3> out;
    for (int i = 0; i < 8; ++i)
        out.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    return out;
}

// About evenly spread over a unit ball, as the mesh of a round part after the reduction.
std::vector<btVector3> Ball(int n) {
    std::vector<btVector3> out;
    for (int i = 0; i < n; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float r = std::sqrt(1.0f - y * y);
        const float a = 2.39996323f * static_cast<float>(i);
        out.emplace_back(r * std::cos(a) * 0.5f, y * 0.5f, r * std::sin(a) * 0.5f);
    }
    return out;
}

std::vector<btVector3> Blob(unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    std::vector<btVector3> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(u(rng), u(rng), u(rng));
    return out;
}

// A cone over a ring of `n`: the tip is on n faces.
std::vector<btVector3> Cone(int n) {
    std::vector<btVector3> out{btVector3(0.0f, 0.6f, 0.0f)};
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.emplace_back(0.4f * std::cos(a), -0.3f, 0.4f * std::sin(a));
    }
    return out;
}

// A box with a grid of points on every face: faces of many corners and points inside them.
std::vector<btVector3> GriddedBox(int n) {
    std::vector<btVector3> out;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                if (i == 0 || j == 0 || k == 0 || i == n || j == n || k == n)
                    out.emplace_back(static_cast<float>(i) / static_cast<float>(n) - 0.5f,
                                     static_cast<float>(j) / static_cast<float>(n) - 0.5f,
                                     static_cast<float>(k) / static_cast<float>(n) - 0.5f);
            }
    return out;
}

// Turned about two axes, so that no face lies along the grid.
std::vector<btVector3> Turned(std::vector<btVector3> points) {
    const btMatrix3x3 turn(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.7f));
    for (btVector3& p : points)
        p = turn * p + btVector3(0.2f, -1.5f, 3.0f);
    return points;
}

// Farthest any point of `a` is from the nearest of `b`.
double Farthest(const btAlignedObjectArray<btVector3>& a, const std::vector<btVector3>& b) {
    double worst = 0;
    for (int i = 0; i < a.size(); ++i) {
        double best = INFINITY;
        for (const btVector3& q : b)
            best = std::min(best, static_cast<double>((a[i] - q).length()));
        worst = std::max(worst, best);
    }
    return worst;
}

double Farthest(const std::vector<btVector3>& a, const btAlignedObjectArray<btVector3>& b) {
    std::vector<btVector3> copy(b.size());
    for (int i = 0; i < b.size(); ++i)
        copy[static_cast<std::size_t>(i)] = b[i];
    double worst = 0;
    for (const btVector3& p : a) {
        double best = INFINITY;
        for (const btVector3& q : copy)
            best = std::min(best, static_cast<double>((p - q).length()));
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(HullShrinkTest, GivesBulletsShrunkHull) {
    struct Case {
        std::string name;
        std::vector<btVector3> points;
        btScalar amount = 0.04f, clamp = 0.25f;
    };
    const std::vector<Case> cases = {
        // The monsters' parts: unit meshes at sizes of their own.
        {"torso cube", Scaled(Cube(), btVector3(2.3f, 2.1f, 1.6f))},
        {"skull ball", Scaled(Ball(32), btVector3(1.15f, 0.95f, 1.05f))},
        {"arm ball", Scaled(Ball(32), btVector3(0.35f, 1.2f, 0.4f))},
        {"small round part, amount cut by the clamp", Scaled(Ball(24), btVector3(0.3f, 0.25f, 0.2f))},
        {"blob", Scaled(Blob(7, 32), btVector3(0.8f, 1.4f, 0.6f))},
        {"turned blob", Turned(Scaled(Blob(8, 32), btVector3(1.3f, 0.7f, 0.9f)))},
        {"turned box", Turned(Scaled(Cube(), btVector3(1.0f, 0.4f, 0.7f)))},
        // Thin slabs: the clamp decides the amount.
        {"slab", Scaled(Cube(), btVector3(2.0f, 0.05f, 1.5f))},
        {"turned slab", Turned(Scaled(Cube(), btVector3(2.0f, 0.01f, 1.5f)))},
        // Near-degenerate: a tetrahedron all but flat, and two faces all but one.
        {"nearly flat tetrahedron",
         {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0.3f, 0.3f, 0.002f)}},
        {"nearly coplanar faces",
         {btVector3(-1, 0, -1), btVector3(1, 0, -1), btVector3(-1, 0, 1), btVector3(1, 0, 1),
          btVector3(0, 0.001f, 0), btVector3(0, -0.8f, 0)}},
        // Many coplanar points, and a corner on more faces than most.
        {"gridded box", Scaled(GriddedBox(4), btVector3(1.2f, 0.8f, 0.6f))},
        {"turned gridded box", Turned(GriddedBox(3))},
        {"cone of 24", Cone(24)},
        {"pyramid",
         {btVector3(-1, 0, -1), btVector3(1, 0, -1), btVector3(-1, 0, 1), btVector3(1, 0, 1),
          btVector3(0, 1.2f, 0)}},
        // No clamp: a large amount leaves nothing, a smaller one a little.
        {"small cube, nothing left", Scaled(Cube(), btVector3(0.05f, 0.05f, 0.05f)), 0.04f, 0.0f},
        {"small cube, a little left", Scaled(Cube(), btVector3(0.05f, 0.05f, 0.05f)), 0.02f, 0.0f},
        // No volume: left as it is.
        {"flat square", {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 1)}},
        {"turned flat square",
         Turned({btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 1)})},
        {"line", {btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(0.5f, 0.5f, 0.5f)}},
        {"point", {btVector3(0.3f, 0.2f, 0.1f)}},
        {"no shrink asked", Ball(20), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        btConvexHullComputer bullet;
        const btScalar expected = bullet.compute(&c.points[0].getX(), static_cast<int>(sizeof(btVector3)),
                                                 static_cast<int>(c.points.size()), c.amount, c.clamp);
        std::vector<btVector3> vertices;
        const btScalar amount = ShrunkHull(c.points, c.amount, c.clamp, vertices);
        // Bullet works the clamp out in float: on a hull all but flat its amount is only good to a few
        // nanometres.
        EXPECT_NEAR(amount, expected, 1e-6f * std::abs(expected) + 1e-8f) << c.name;
        ASSERT_EQ(vertices.size(), static_cast<std::size_t>(bullet.vertices.size())) << c.name;
        EXPECT_LT(Farthest(bullet.vertices, vertices), 1e-6) << c.name;
        EXPECT_LT(Farthest(vertices, bullet.vertices), 1e-6) << c.name;
    }
}

}  // namespace
}  // namespace engine::detail
