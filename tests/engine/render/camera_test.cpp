/*
 * Checks the camera's mapping between world and screen points, and which camera counts as the main
 * one, without opening a window. The fixture gives each test its own engine and fixes the global
 * screen size that the projections depend on. Points go from world to screen and back again, or
 * are compared with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is shared by the whole process, so it is set for each test and the
    // destructor puts the default back for whatever runs next.
    CameraTest() { Screen::SetSize(1080, 1920); }
    ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    Camera* MakeCamera(const std::string& name, bool main = true) {
        GameObject* go = engine.world().CreateObject(name);
        if (main)
            go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
    Engine engine;
};

// Takes away the part of v that runs along the ray and measures the rest. For a ray from the
// origin along +z and p = (3, 4, 9), that leaves (3, 4, 0), so 5. A point behind the origin is
// measured against the extended line.
float DistanceToRay(const Ray& ray, const Vec3& p) {
    Vec3 d = glm::normalize(ray.direction);
    Vec3 v = p - ray.origin;
    return glm::length(v - d * glm::dot(v, d));
}

TEST_F(CameraTest, ProjectionRoundTrips) {
    Camera* cam = MakeCamera("Cam");
    struct Pose {
        Vec3 position, euler;
        float fov;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, 60}, {{0, 10.5f, -14}, {39.5f, 0, 0}, 45}, {{3, -2, 7}, {-20, 130, 15}, 80}};
    const Vec3 points[] = {{0, 0, 5}, {1, 2, 9}, {-4, 0.5f, 20}, {0.3f, -1, 2}};
    for (const Pose& pose : poses) {
        cam->transform().SetPosition(pose.position);
        cam->transform().SetEulerAngles(pose.euler);
        cam->fieldOfView = pose.fov;
        for (Vec3 local : points) {
            // Put each point in front of the camera, wherever it looks.
            Vec3 world = cam->transform().TransformPoint(local);
            Vec3 screen = cam->WorldToScreenPoint(world);
            // Depth is measured along the view axis, not as straight distance: local (1, 2, 9)
            // must give 9, not 9.27.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            Ray ray = cam->ScreenPointToRay(screen);
            // The tolerance grows with distance, as float error does: about 0.02 for the point 20
            // units ahead.
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f * glm::length(local)) << pose.fov;
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            Vec3 back = cam->ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 1e-3f * glm::length(local));
        }
    }
}

TEST_F(CameraTest, ScreenPointsAreFromTheBottomLeftWithDepthInZ) {
    Camera* cam = MakeCamera("Cam");
    cam->fieldOfView = 90.0f;  // tan 45 = 1: the top edge at depth d is d above the axis
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 4});
    EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 4.0f, 1e-5f);
    Vec3 top = cam->WorldToScreenPoint({0, 4, 4});
    EXPECT_NEAR(top.y, 1920.0f, 1e-2f);
    // The horizontal half extent follows from the aspect ratio: 4 x 1080 / 1920 = 2.25 at depth 4.
    float halfWidth = 4.0f * 1080.0f / 1920.0f;
    Vec3 right = cam->WorldToScreenPoint({halfWidth, 0, 4});  // +x is screen right
    EXPECT_NEAR(right.x, 1080.0f, 1e-2f);
    Ray ray = cam->ScreenPointToRay(Vec2(540, 960));
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    // The camera sits at the origin looking along +z, so a ray starting on the near plane has that
    // distance as its z.
    EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-6f);
}

TEST_F(CameraTest, SameAnswersForTheSameScreenSizeWhateverSetIt) {
    Camera* cam = MakeCamera("Cam");
    cam->transform().SetPosition({0, 5, -10});
    cam->transform().SetEulerAngles({20, 0, 0});
    // Creating the headless renderer changes the screen size too, which the camera then uses.
    auto headless = RenderSystem::CreateNull(720, 1280);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    Vec3 a = cam->WorldToScreenPoint({1, 0, 3});
    Screen::SetSize(1080, 1920);
    Vec3 b = cam->WorldToScreenPoint({1, 0, 3});
    // Same aspect, so the same point scaled by the size.
    EXPECT_NEAR(a.x * 1.5f, b.x, 1e-3f);
    EXPECT_NEAR(a.y * 1.5f, b.y, 1e-3f);
    auto defaultHeadless = RenderSystem::CreateNull();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    // Camera::main() is static and takes no world, so the test's world must be made current first.
    World::SetCurrent(&engine.world());
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Untagged", false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    // With two candidates, the one created first wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    // The second camera's object is still inactive, so retagging the first leaves no candidate.
    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
