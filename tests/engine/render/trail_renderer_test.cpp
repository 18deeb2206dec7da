#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

TEST(TrailRenderer, LaysPointsAsItMovesAndDropsOldOnes) {
    Engine engine;
    GameObject* bullet = engine.world().CreateObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    trail->Sample(0.0);
    bullet->transform().SetPosition({0, 0, 0.05f});  // too close for a new point
    trail->Sample(0.1);
    EXPECT_EQ(trail->points().size(), 1u);
    for (int i = 1; i <= 5; ++i) {
        bullet->transform().SetPosition({0, 0, static_cast<float>(i)});
        trail->Sample(0.1 * i);
    }
    EXPECT_EQ(trail->points().size(), 6u);
    trail->Sample(0.75);  // points laid before 0.25 are gone
    EXPECT_EQ(trail->points().size(), 3u);
    EXPECT_FLOAT_EQ(trail->points().front().position.z, 3.0f);

    // A pooled bullet shown somewhere else draws no streak from where it was.
    trail->Clear();
    bullet->transform().SetPosition({50, 0, 0});
    std::vector<TrailVertex> ribbon;
    trail->BuildRibbon({50, 0, -10}, 0.8, ribbon);
    EXPECT_TRUE(ribbon.empty());
}

TEST(TrailRenderer, RibbonFacesTheViewerAndNarrowsToTheTail) {
    Engine engine;
    GameObject* bullet = engine.world().CreateObject("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.01f;
    for (int i = 0; i <= 2; ++i) {
        bullet->transform().SetPosition({0, 0, static_cast<float>(i)});
        trail->Sample(0.5 * i);
    }
    std::vector<TrailVertex> ribbon;
    trail->BuildRibbon({0, 10, 1}, 1.0, ribbon);  // seen from above
    ASSERT_EQ(ribbon.size(), 2u * 6u);            // two segments, two triangles each
    float headWidth = 0.0f, tailWidth = 1e9f;
    for (const TrailVertex& v : ribbon) {
        EXPECT_NEAR(v.position.y, 0.0f, 1e-6f);  // spread sideways in x, flat to the viewer above
        if (v.position.z == 2.0f)
            headWidth = std::max(headWidth, std::abs(v.position.x) * 2.0f);
        if (v.position.z == 0.0f)
            tailWidth = std::min(tailWidth, std::abs(v.position.x) * 2.0f);
    }
    EXPECT_NEAR(headWidth, 0.2f, 1e-5f);
    EXPECT_NEAR(tailWidth, 0.0f, 1e-5f);
    EXPECT_GT(ribbon.back().color.a, ribbon.front().color.a);
}

}  // namespace
}  // namespace engine
