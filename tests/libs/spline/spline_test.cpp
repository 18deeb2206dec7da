/*
 * Tests the measuring of splines by distance, the followers that ride them, and the loading of
 * both from scene files. A spline turns a distance in world units into a position and direction; a
 * follower adds speed times frame time to its distance and sets its object's pose from the spline.
 * The expected values are worked out from simple polylines, with curves checked by length and
 * nearness. The scene tests write small JSON files to a temporary directory and read them through
 * the registry and loader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "support/test_files_and_logs.h"

namespace spline {
namespace {

using engine::GameObject;
using engine::Vec3;

// Compares by the distance between the points and prints both, as a plain boolean failure would
// hide them.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_LT(glm::length(a - b), eps)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct SplineTest : ::testing::Test {
    Spline* MakeSpline(std::vector<Vec3> points, SplineType type = SplineType::Linear) {
        GameObject* go = engine.world().CreateObject("Road");
        auto* s = go->AddComponent<Spline>();
        s->SetPoints(std::move(points));
        s->SetType(type);
        return s;
    }
    engine::Engine engine;
};

TEST_F(SplineTest, LengthOfAPolylineIsInWorldUnits) {
    Spline* s = MakeSpline({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    // The legs are 3, 4 and 12 long.
    EXPECT_FLOAT_EQ(s->Length(), 19.0f);
    ExpectNear(s->PositionAtDistance(3.0), {3, 0, 0});
    // Two units into the second leg, which runs along y. Distances before the start or past the
    // end are held at the end points.
    ExpectNear(s->PositionAtDistance(5.0), {3, 2, 0});
    ExpectNear(s->PositionAtDistance(-1.0), {0, 0, 0});
    ExpectNear(s->PositionAtDistance(100.0), {3, 4, 12});
    ExpectNear(s->DirectionAtDistance(5.0), {0, 1, 0});
    // The object's pose counts, and the table follows it when it moves.
    s->transform().SetLocalScale(Vec3(2.0f));
    EXPECT_FLOAT_EQ(s->Length(), 38.0f);
    s->transform().SetPosition({10, 0, 0});
    // With the scale of 2 the first leg is 6 long, so distance 6 ends it, at 10 + 6.
    ExpectNear(s->PositionAtDistance(6.0), {16, 0, 0});
    s->SetClosed(true);
    // The closing leg is 13 long, the root of 9 + 16 + 144, and is doubled by the scale as well.
    EXPECT_FLOAT_EQ(s->Length(), 38.0f + 2.0f * 13.0f);  // back from (3,4,12) to the start
}

TEST_F(SplineTest, RepeatedAndSinglePointsAreHarmless) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 2}});
    EXPECT_FLOAT_EQ(s->Length(), 2.0f);
    // The first leg has no length, so the direction has to come from the next one.
    ExpectNear(s->DirectionAtDistance(0.0), {0, 0, 1});
    s->SetPoints({{1, 2, 3}});
    EXPECT_FLOAT_EQ(s->Length(), 0.0f);
    ExpectNear(s->PositionAtDistance(5.0), {1, 2, 3});
    // A single point has no direction: the result is a zero vector, not the NaN that normalizing
    // one would give.
    EXPECT_EQ(s->DirectionAtDistance(0.0), Vec3(0.0f));
    s->SetPoints({});
    ExpectNear(s->PositionAtDistance(0.0), {0, 0, 0});
}

TEST_F(SplineTest, CatmullRomPassesThroughItsPointsAndIsStraightWhenTheyAreInLine) {
    Spline* line = MakeSpline({{0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, 5}}, SplineType::CatmullRom);
    EXPECT_NEAR(line->Length(), 5.0f, 1e-4f);
    // The points are unevenly spaced, yet distance 2.5 has to lie 2.5 units along the line.
    ExpectNear(line->PositionAtDistance(2.5), {0, 0, 2.5f}, 1e-3f);

    std::vector<Vec3> points{{0, 0, 0}, {2, 0, 3}, {-1, 1, 6}, {0, 0, 9}};
    Spline* curve = MakeSpline(points, SplineType::CatmullRom);
    float length = curve->Length();
    // The end points are 9 apart in a straight line, so a curve that swings aside is longer.
    EXPECT_GT(length, 9.0f);
    for (const Vec3& p : points) {
        float nearest = 1e9f;
        // Walks the curve in 4000 small steps and keeps the closest approach to each control
        // point.
        for (double d = 0.0; d <= length; d += length / 4000.0)
            nearest = std::min(nearest, glm::length(curve->PositionAtDistance(d) - p));
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST_F(SplineTest, ANewFollowerRidesByItselfAndClampsAtTheEnd) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    GameObject* rider = engine.world().CreateObject("Rider");
    auto* f = rider->AddComponent<SplineFollower>();
    // No call starts the ride; setting spline, speed and position is enough.
    f->SetSpline(s);
    f->SetSpeed(2.0f);
    f->SetPosition(1.0f);
    ExpectNear(rider->transform().position(), {0, 0, 1});  // placed at once
    for (int i = 0; i < 8; ++i)
        engine.Frame(0.25f);  // 4 units
    // 1 + 8 * 0.25 * 2 = 5. The first leg is 4 long, so the rider is 1 unit into the second.
    EXPECT_FLOAT_EQ(f->position(), 5.0f);
    ExpectNear(rider->transform().position(), {1, 0, 4});
    ExpectNear(rider->transform().forward(), {1, 0, 0});  // faces along the road
    // Would add 10 units, but the road ends at 8.
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.25f);
    EXPECT_FLOAT_EQ(f->position(), 8.0f);
    ExpectNear(rider->transform().position(), {4, 0, 4});

    f->SetPositionUnits(PositionUnits::Normalized);
    // Changing the unit keeps the place and converts the number: 8 of 8 units becomes 1. Then 0.25
    // means 2 units.
    EXPECT_FLOAT_EQ(f->position(), 1.0f);
    f->SetPosition(0.25f);
    ExpectNear(rider->transform().position(), {0, 0, 2});
    // The speed is still 2, so only the pause holds the rider in place.
    f->Pause();
    engine.Frame(0.25f);
    ExpectNear(rider->transform().position(), {0, 0, 2});
}

TEST_F(SplineTest, LoopWrapsAndNegativeSpeedRunsBack) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 4}});
    GameObject* rider = engine.world().CreateObject("Rider");
    auto* f = rider->AddComponent<SplineFollower>();
    f->SetSpline(s);
    f->SetWrapMode(WrapMode::Loop);
    f->SetSpeed(4.0f);
    f->SetPosition(3.0f);
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    // One unit a frame on a road of 4: 3, then 4, which is the start again, then 1. Running back
    // goes from 1 to 0 and on to 3.
    EXPECT_NEAR(f->position(), 1.0f, 1e-6f);
    f->SetSpeed(-4.0f);
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    EXPECT_NEAR(f->position(), 3.0f, 1e-6f);
}

// The groups ride the road at 0.5 units per second for whole levels; the distance must not drift.
TEST_F(SplineTest, FollowerHasNoDriftOverMinutes) {
    Spline* road = MakeSpline({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 300}});
    Spline* curved =
        MakeSpline({{0, 0, 0}, {20, 0, 50}, {-10, 2, 120}, {30, 0, 250}}, SplineType::CatmullRom);
    GameObject* a = engine.world().CreateObject("A");
    GameObject* b = engine.world().CreateObject("B");
    auto* fa = a->AddComponent<SplineFollower>();
    auto* fb = b->AddComponent<SplineFollower>();
    fa->SetSpline(road);
    fb->SetSpline(curved);
    fa->SetSpeed(0.5f);
    fb->SetSpeed(0.5f);
    const float dt = 1.0f / 60.0f;
    // 18000 frames, enough for a small error per frame to add up to something visible.
    for (int i = 0; i < 60 * 60 * 5; ++i)
        engine.Frame(dt);
    // Taken from the engine's clock, so the rounding of dt itself doesn't count as drift.
    double expected = 0.5 * engine::Time::time;  // 150 units after five minutes
    EXPECT_NEAR(expected, 150.0, 0.01);
    // Floats near 150 are about 1.5e-5 apart, so this tolerance holds only if the distance is
    // summed in double.
    EXPECT_NEAR(fa->distance(), expected, 1e-6);
    EXPECT_NEAR(fb->distance(), expected, 1e-6);
    // 150 units are the first leg of 100 and 50 of the second.
    ExpectNear(a->transform().position(), {50.0f, 0.0f, 100.0f}, 1e-3f);
    ExpectNear(b->transform().position(), curved->PositionAtDistance(expected), 1e-5f);
}

TEST(SplineContent, ReadsSplinesAndFollowersFromAScene) {
    auto dir = std::filesystem::temp_directory_path() / "rw_spline_content_test";
    std::filesystem::create_directories(dir);
    // The follower names NpcPath, but the spline sits on its child Curve, so the lookup has to
    // search below the named object.
    std::ofstream(dir / "Level.json") << R"({"name": "Level", "roots": [
        {"name": "NpcPath", "children": [{"name": "Curve", "components": [
            {"type": "Spline", "points": [[0, 0, 0], [0, 0, 10]], "curve": "Linear"}]}]},
        {"name": "Bus", "components": [
            {"type": "SplineFollower", "spline": "NpcPath", "speed": 1, "position": 2, "wrap": "Loop"}]}]})";
    std::ofstream(dir / "BadType.json") << R"({"name": "X", "roots": [{"name": "P", "components": [
        {"type": "Spline", "points": [[0, 0, 0]], "curve": "Bezier"}]}]})";
    std::ofstream(dir / "BadWrap.json") << R"({"name": "X", "roots": [{"name": "P", "components": [
        {"type": "SplineFollower", "wrap": "Bounce"}]}]})";
    RegisterSplineComponents();
    engine::ContentRoot content(dir);
    engine::Engine engine;
    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    engine::Scene& scene = engine.world().CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    GameObject* bus = engine.world().Find("Bus");
    ASSERT_NE(bus, nullptr);
    engine.Frame(0.5f);  // clamped to 0.25 s by the engine
    auto* f = bus->GetComponent<SplineFollower>();
    ASSERT_NE(f->spline(), nullptr);
    EXPECT_EQ(f->wrapMode(), WrapMode::Loop);
    // Starts at 2 and rides 0.25 s at speed 1.
    EXPECT_FLOAT_EQ(f->position(), 2.25f);
    ExpectNear(bus->transform().position(), {0, 0, 2.25f});

    for (const char* bad : {"BadType.json", "BadWrap.json"}) {
        // Each bad file gets its own scene, so nothing left by a failed load can affect the next.
        engine::Scene& s = engine.world().CreateScene(bad);
        try {
            loader.LoadInto(bad, s);
            ADD_FAILURE() << bad << " loaded";
        } catch (const engine::ContentError& e) {
            // The path points to the faulty component in both files, whichever field is wrong.
            EXPECT_NE(std::string(e.what()).find("/roots/0/components/0/"), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(SplineContent, ASplineWithFewerThanTwoPointsIsWarnedAbout) {
    auto dir = std::filesystem::temp_directory_path() / "rw_spline_points_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* spline;
        int warnings;
    };
    // No points, an empty list and a single point each warn once; two points are enough for a
    // line.
    const Case cases[] = {
        {R"({"type": "Spline"})", 1},
        {R"({"type": "Spline", "points": []})", 1},
        {R"({"type": "Spline", "points": [[1, 2, 3]]})", 1},
        {R"({"type": "Spline", "points": [[0, 0, 0], [0, 0, 1]]})", 0},
    };
    RegisterSplineComponents();
    engine::ContentRoot content(dir);
    engine::Engine engine;
    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spline);
        std::ofstream(dir / "Path.json")
            << R"({"roots": [{"name": "Road", "components": [)" << c.spline << "]}]}";
        // Every case rewrites the same file name, so without this the loader could serve the
        // previous case's content.
        loader.ClearCache();
        // Made anew for each case, so the count covers this load alone.
        testing_support::LogCapture log;
        loader.LoadInto("Path.json", engine.world().CreateScene("Path"));
        EXPECT_EQ(log.Count("Path.json: /roots/0/components/0: a Spline with"), c.warnings) << log.All();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace spline
