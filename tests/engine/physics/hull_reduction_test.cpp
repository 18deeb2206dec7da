// The hull reduction's vectorised search (with AVX where the machine has it, and with SSE2's four
// lanes) against a plain one written out direction by direction.

#include "engine/physics/hull_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

btScalar Reach(const btVector3& p, const HullDirections& dirs, std::size_t d) {
    return p.x() * dirs.x[d] + p.y() * dirs.y[d] + p.z() * dirs.z[d];
}

/// First point reaching furthest by `reach`.
template <typename Reach>
std::size_t FirstFurthest(const std::vector<btVector3>& points, Reach reach) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (reach(points[i]) > reach(points[best]))
            best = i;
    }
    return best;
}

/// The reduction as documented, one direction at a time.
std::vector<btVector3> PlainReduce(const std::vector<btVector3>& points) {
    if (points.size() <= kMaxHullPoints)
        return points;
    const HullDirections& dirs = ReductionDirections();
    std::vector<std::size_t> far(kDirectionCount);
    std::vector<btScalar> reach(kDirectionCount), kept(kDirectionCount, -BT_LARGE_FLOAT);
    for (std::size_t d = 0; d < kDirectionCount; ++d) {
        far[d] = FirstFurthest(points, [&](const btVector3& p) { return Reach(p, dirs, d); });
        reach[d] = Reach(points[far[d]], dirs, d);
    }
    std::vector<bool> taken(points.size(), false);
    std::size_t count = 0;
    auto keep = [&](std::size_t i) {
        if (taken[i])
            return;
        taken[i] = true;
        ++count;
        for (std::size_t d = 0; d < kDirectionCount; ++d)
            kept[d] = std::max(kept[d], Reach(points[i], dirs, d));
    };
    for (int axis = 0; axis < 3; ++axis) {
        keep(FirstFurthest(points, [axis](const btVector3& p) { return p[axis]; }));
        keep(FirstFurthest(points, [axis](const btVector3& p) { return -p[axis]; }));
    }
    while (count < kMaxHullPoints) {
        std::size_t worst = 0;
        for (std::size_t d = 1; d < kDirectionCount; ++d) {
            if (reach[d] - kept[d] > reach[worst] - kept[worst])
                worst = d;
        }
        if (reach[worst] - kept[worst] < 1e-3f)
            break;
        keep(far[worst]);
    }
    std::vector<btVector3> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (taken[i])
            out.push_back(points[i]);
    }
    return out;
}

std::vector<btVector3> Blob(unsigned seed, std::size_t n, const btVector3& scale) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<btVector3> out;
    while (out.size() < n) {
        const btVector3 p(u(rng), u(rng), u(rng));
        if (p.length2() <= 1.0f)
            out.push_back(p * scale);
    }
    return out;
}

std::vector<btVector3> Grid(int n, const btVector3& scale, bool flat) {
    std::vector<btVector3> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < (flat ? 1 : n); ++k)
                out.emplace_back(btVector3(static_cast<float>(i), static_cast<float>(j),
                                           flat ? -0.0f : static_cast<float>(k)) *
                                 scale);
    return out;
}

std::string Describe(const std::vector<btVector3>& points) {
    std::string s;
    for (const btVector3& p : points)
        s += "(" + std::to_string(p.x()) + " " + std::to_string(p.y()) + " " + std::to_string(p.z()) + ") ";
    return s;
}

TEST(HullReductionTest, PicksTheSamePointsAsAPlainSearch) {
    struct Case {
        std::string name;
        std::vector<btVector3> points;
    };
    std::vector<Case> cases = {
        {"ball of 500", Blob(1, 500, btVector3(1.0f, 1.0f, 1.0f))},
        {"uneven ball of 187", Blob(2, 187, btVector3(0.546f, 0.294f, 0.756f))},
        {"small ball of 40", Blob(3, 40, btVector3(0.05f, 0.02f, 0.08f))},
        // Many points reaching equally far: the first of them must win, in every direction.
        {"grid", Grid(6, btVector3(0.1f, 0.25f, 0.4f), false)},
        {"flat grid at -0", Grid(9, btVector3(1.0f, 0.5f, 1.0f), true)},
    };
    std::vector<btVector3> doubled = Blob(4, 120, btVector3(2.0f, 1.0f, 0.5f));
    const std::vector<btVector3> copy = doubled;
    doubled.insert(doubled.end(), copy.begin(), copy.end());
    cases.push_back({"every point twice", doubled});
    cases.push_back({"few enough already", Blob(5, 32, btVector3(1.0f, 1.0f, 1.0f))});
    // A mesh's seams and poles: copies of a few points, interleaved, so that fewer than the most a
    // hull keeps are left once the copies go (the pick must still run on them).
    std::vector<btVector3> seams;
    const std::vector<btVector3> few = Blob(6, 20, btVector3(0.3f, 0.6f, 0.2f));
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < few.size(); ++i)
            seams.push_back(few[(i * 7 + static_cast<std::size_t>(round) * 3) % few.size()]);
    cases.push_back({"copies leaving 20", seams});
    // Equal but not the same bits: -0 beside 0 are two points to the search.
    std::vector<btVector3> signedZeros = Grid(4, btVector3(1.0f, 1.0f, 1.0f), false);
    for (btVector3& p : std::vector<btVector3>(signedZeros)) {
        if (p.x() == 0.0f)
            signedZeros.emplace_back(-0.0f, p.y(), p.z());
    }
    cases.push_back({"-0 beside 0", signedZeros});

    for (bool avx : {true, false}) {
        AllowAvxInHullReduction(avx);
        for (const Case& c : cases) {
            const std::string name = c.name + (avx ? " (AVX if there)" : " (SSE2)");
            std::vector<btVector3> fast = c.points;
            ReduceHull(fast);
            const std::vector<btVector3> plain = PlainReduce(c.points);
            ASSERT_LE(fast.size(), kMaxHullPoints) << name;
            ASSERT_EQ(fast.size(), plain.size()) << name << "\n" << Describe(fast) << "\n" << Describe(plain);
            for (std::size_t i = 0; i < fast.size(); ++i) {
                EXPECT_EQ(std::memcmp(&fast[i], &plain[i], 3 * sizeof(btScalar)), 0)
                    << name << " point " << i << "\n"
                    << Describe(fast) << "\n"
                    << Describe(plain);
            }
        }
    }
    AllowAvxInHullReduction(true);
}

// Points that are not numbers lead the search back to a point it has kept already: it must stop
// there (it once went round for ever), keeping what it has.
TEST(HullReductionTest, StopsOnPointsThatAreNotNumbers) {
    const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
    std::vector<std::vector<btVector3>> cases;
    cases.push_back(std::vector<btVector3>(40, btVector3(nan, nan, nan)));
    std::vector<btVector3> mixed = Blob(7, 60, btVector3(1.0f, 1.0f, 1.0f));
    for (std::size_t i = 0; i < mixed.size(); i += 3)
        mixed[i].setY(nan);
    cases.push_back(mixed);
    for (bool avx : {true, false}) {
        AllowAvxInHullReduction(avx);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            std::vector<btVector3> points = cases[c];
            ReduceHull(points);
            EXPECT_FALSE(points.empty()) << "case " << c << (avx ? " (AVX if there)" : " (SSE2)");
            EXPECT_LE(points.size(), kMaxHullPoints) << "case " << c << (avx ? " (AVX if there)" : " (SSE2)");
        }
    }
    AllowAvxInHullReduction(true);
}

}  // namespace
}  // namespace engine::detail
