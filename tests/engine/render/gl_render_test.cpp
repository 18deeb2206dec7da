#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_fog.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "support/test_files_and_logs.h"

namespace engine {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;

// Renders a known scene in a real OpenGL context (an X server, or SDL's offscreen driver without
// one) and reads pixels back. Set RW_RENDER_TEST_PNG to a path to keep the picture.
class GlRender : public ::testing::Test {
protected:
#ifdef __SANITIZE_ADDRESS__
    // Mesa's software driver keeps allocations until the process ends, and by then its module is
    // unloaded, so the leak checker cannot even name it. Our own code is leak-checked headless.
    GlRender() {
        __lsan_disable();
    }
    ~GlRender() override {
        __lsan_enable();
    }
#endif
    void SetUp() override {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        if (!window.Open(o, error))
            GTEST_SKIP() << "no window can open here (no X server and no offscreen GL): " << error;
        render = RenderSystem::CreateGl(window, error);
        ASSERT_TRUE(render) << error;
        render->Attach(world);
        engine.AddHook(Stage::Render, render->Hook(world));
    }
    void TearDown() override {
        render.reset();
        window.Close();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    MeshRenderer* Shape(const char* mesh, Vec3 at, Vec4 color, bool unlit, Vec3 euler = Vec3(0.0f)) {
        GameObject* go = world.CreateObject(mesh);
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles(euler);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->color = color;
        r->unlit = unlit;
        return r;
    }
    /// The pixel under a screen point (from the bottom-left), as 0..255 RGB.
    glm::ivec3 Pixel(Vec2 screen) const {
        int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
        size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    }

    Window window;
    Engine engine;
    World& world = engine.world();
    std::unique_ptr<RenderSystem> render;
    std::vector<std::uint8_t> pixels;
};

void ExpectColor(glm::ivec3 actual, glm::ivec3 expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 3) << what;
    EXPECT_NEAR(actual.g, expected.g, 3) << what;
    EXPECT_NEAR(actual.b, expected.b, 3) << what;
}

TEST(GlWindow, KeepsTheRasteriserThreadCountTheUserSet) {
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();  // Mesa's allocations, as in GlRender
#endif
    const char* before = std::getenv("LP_NUM_THREADS");
    std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "5", 1);
    Window window;
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    std::string error;
    bool opened = window.Open(o, error);
    const char* after = std::getenv("LP_NUM_THREADS");
    EXPECT_STREQ(after ? after : "", "5");
    window.Close();
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
    if (!opened)
        GTEST_SKIP() << "no window can open here: " << error;
}

TEST_F(GlRender, DrawsAKnownSceneWithTheRightColoursAtKnownPixels) {
    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = Vec4(0.2f, 0.4f, 0.8f, 1.0f);
    GameObject* sun = world.CreateObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->color = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    light->ambient = Vec4(0.2f, 0.2f, 0.2f, 1.0f);  // shining along +z: full on faces looking at the camera

    Shape("Cube", {0, 0, 5}, {1, 0, 0, 1}, true);
    Shape("Cube", {0, 1.6f, 5}, {1, 1, 1, 1}, false);
    Shape("Quad", {1.2f, -1.6f, 5}, {1, 1, 0, 1}, true);                // faces the camera
    Shape("Quad", {-1.2f, -1.6f, 5}, {0, 1, 0, 1}, true, {0, 180, 0});  // faces away: culled
    Shape("Sphere", {0, -1.6f, 5}, {1, 1, 1, 0.5f}, true);              // half see-through

    GameObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* corner = world.CreateObject("Corner");
    corner->transform().SetParent(&canvasObject->transform(), false);
    auto* rt = corner->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.0f);
    rt->sizeDelta = Vec2(200.0f);  // canvas units; the canvas scales 1080 x 1920 down by 1/3
    corner->AddComponent<Image>()->color = Vec4(0, 1, 0, 1);
    GameObject* label = world.CreateObject("Label");
    label->transform().SetParent(&canvasObject->transform(), false);
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->anchorMin = lrt->anchorMax = Vec2(0.5f, 1.0f);
    lrt->pivot = Vec2(0.5f, 1.0f);
    lrt->sizeDelta = Vec2(900, 200);
    Text* text = label->AddComponent<Text>();
    text->SetText("Level 7");
    text->fontSize = 150;
    text->color = Vec4(1, 1, 1, 1);

    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
    EXPECT_EQ(std::string(render->backendName()), "opengl");
    // Four meshes opaque or blended, one UI batch for the image and the text.
    EXPECT_EQ(render->stats().drawCalls, render->lastFrame().DrawCalls());

    std::filesystem::path shot = std::filesystem::temp_directory_path() / "rw_gl_test.png";
    ASSERT_TRUE(render->Screenshot(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    std::filesystem::remove(shot);
    if (const char* keep = std::getenv("RW_RENDER_TEST_PNG"))
        render->Screenshot(keep);
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(w, h, pixels));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    auto at = [&](Vec3 p) { return Vec2(cam->WorldToScreenPoint(p)); };
    ExpectColor(Pixel({5, kHeight - 5}), {51, 102, 204}, "background in the top-left corner");
    ExpectColor(Pixel(at({0, 0, 4.5f})), {255, 0, 0}, "unlit red cube");
    ExpectColor(Pixel(at({0, 1.6f, 4.5f})), {179, 179, 179}, "lit white cube: ambient 0.2 + light 0.5");
    ExpectColor(Pixel(at({1.2f, -1.6f, 5})), {255, 255, 0}, "quad facing the camera");
    ExpectColor(Pixel(at({-1.2f, -1.6f, 5})), {51, 102, 204}, "quad facing away is culled");
    ExpectColor(Pixel(at({0, -1.6f, 4.5f})), {153, 178, 229}, "half see-through white over the background");
    ExpectColor(Pixel({20, 20}), {0, 255, 0}, "UI image in the bottom-left corner");
    ExpectColor(Pixel({70, 70}), {51, 102, 204}, "beyond the 200-unit image (66.7 px)");

    // The label: white glyph pixels within its box near the top, background between the lines.
    int white = 0;
    for (int y = kHeight - 60; y < kHeight - 10; ++y) {
        for (int x = 40; x < kWidth - 40; ++x)
            white +=
                Pixel({static_cast<float>(x), static_cast<float>(y)}) == glm::ivec3(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(white, 200) << "text drawn at the top";
}

// Every effect in one small scene: fog (none near, half at 20 m of a 15..25 fog, all beyond), a blob
// shadow, an additive particle, a see-through cube, an emissive cube and a textured quad.
// What one frame leaves in the depth buffer must hide nothing of the next, however far back its
// objects are (a software rasteriser's frames take turns with halves of the depth range instead of
// clearing it).
TEST_F(GlRender, EachFrameSeesOnlyItsOwnDepths) {
    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = Vec4(0, 0, 1, 1);
    MeshRenderer* near = Shape("Cube", {0, 0, 3}, {1, 0, 0, 1}, true);
    MeshRenderer* far = Shape("Cube", {0, 0, 30}, {0, 1, 0, 1}, true);
    auto centre = [&] {
        int w = 0, h = 0;
        EXPECT_TRUE(render->ReadPixels(w, h, pixels));
        EXPECT_EQ(w, kWidth);
        return pixels.empty() ? glm::ivec3(-1) : Pixel({kWidth / 2.0f, kHeight / 2.0f});
    };
    struct Step {
        bool nearShown, farShown;
        glm::ivec3 expected;
        const char* what;
    };
    const Step steps[] = {
        {true, true, {255, 0, 0}, "the near cube in front of the far one"},
        {false, true, {0, 255, 0}, "the far cube where the near one was the frame before"},
        {false, true, {0, 255, 0}, "the far cube again, a frame later"},
        {false, false, {0, 0, 255}, "the background where both were"},
        {true, false, {255, 0, 0}, "the near cube alone"},
        {false, true, {0, 255, 0}, "the far cube after the near one, on the other half"},
    };
    for (const Step& step : steps) {
        near->gameObject()->SetActive(step.nearShown);
        far->gameObject()->SetActive(step.farShown);
        engine.Frame(1.0f / 60.0f);
        ExpectColor(centre(), step.expected, step.what);
        // Read once the frame is shown, the picture is drawn again: that redraw sees right too, and
        // so does the frame after it.
        render->Present();
        ExpectColor(centre(), step.expected, step.what);
    }
}

// A frame in which the ground covers the screen is not cleared first: nothing of the frame before
// may show through, and once the sky is in view again it is the background's colour.
TEST_F(GlRender, AFrameTheGroundCoversShowsNothingOfTheFrameBefore) {
    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = Vec4(0, 0, 1, 1);
    camObject->transform().SetPosition({0, 10, 0});
    Shape("Cube", {0, 0, 0}, {0, 1, 0, 1}, true)->transform().SetLocalScale({400, 0.1f, 400});
    // Where the middle of the view meets the ground, 50 degrees down.
    MeshRenderer* box = Shape("Cube", {0, 1, 10 / std::tan(glm::radians(50.0f))}, {1, 0, 0, 1}, true);
    box->transform().SetLocalScale(Vec3(2.0f));
    struct Step {
        float pitch;
        bool boxShown;
        glm::ivec3 middle, topCorner;
        const char* what;
    };
    const Step steps[] = {
        {50, true, {255, 0, 0}, {0, 255, 0}, "the box on the ground, which fills the view"},
        {50, false, {0, 255, 0}, {0, 255, 0}, "the ground where the box was"},
        {10, false, {0, 255, 0}, {0, 0, 255}, "the sky above the horizon"},
        {50, true, {255, 0, 0}, {0, 255, 0}, "the ground where the sky was"},
    };
    auto read = [&](Vec2 at) {
        int w = 0, h = 0;
        EXPECT_TRUE(render->ReadPixels(w, h, pixels));
        return pixels.empty() ? glm::ivec3(-1) : Pixel(at);
    };
    for (const Step& step : steps) {
        camObject->transform().SetEulerAngles({step.pitch, 0, 0});
        box->gameObject()->SetActive(step.boxShown);
        engine.Frame(1.0f / 60.0f);
        for (int shown = 0; shown < 2; ++shown) {  // the frame, then its redraw once presented
            ExpectColor(read({kWidth / 2.0f, kHeight / 2.0f}), step.middle, step.what);
            ExpectColor(read({2, kHeight - 2}), step.topCorner, step.what);
            render->Present();
        }
    }
}

// The ground that covers the view is drawn first, without the depth test: what lies under its face
// (a box sunk into it or beneath it, a see-through one, a particle) must stay hidden as it would behind
// the ground's depth, and what stands on it must show.
TEST_F(GlRender, WhatLiesUnderTheGroundDrawnFirstStaysHidden) {
    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = Vec4(0, 0, 1, 1);
    camObject->transform().SetPosition({0, 10, 0});
    camObject->transform().SetEulerAngles({50, 0, 0});
    Shape("Cube", {0, -0.05f, 0}, {0, 1, 0, 1}, true)->transform().SetLocalScale({400, 0.1f, 400});
    const float ahead = 10 / std::tan(glm::radians(50.0f));  // where the middle of the view meets it
    Shape("Cube", {0, -1.5f, ahead}, {1, 0, 0, 1}, true);    // beneath it
    MeshRenderer* sunk = Shape("Cube", {-3, 0, ahead}, {1, 1, 0, 1}, true);
    sunk->transform().SetLocalScale({2, 2, 2});  // half in it
    MeshRenderer* glass = Shape("Cube", {3, -1.5f, ahead}, {1, 0, 0, 1}, true);
    glass->SetAlpha(0.5f);
    GameObject* sparkObject = world.CreateObject("Spark");
    sparkObject->transform().SetPosition({0, -1.5f, ahead + 3});
    auto* spark = sparkObject->AddComponent<ParticleEmitter>();
    spark->bursts = {{0.0f, 1}};
    spark->startSpeed = {0.0f, 0.0f};
    spark->size = LifeKeys<float>(2.0f);
    spark->color = LifeKeys<Vec4>(Vec4(1, 0, 1, 1));
    spark->softness = 0.0f;
    spark->Play();

    engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(render->lastFrame().screenCovered);
    ASSERT_EQ(render->lastFrame().backdrop.count, 1);
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(w, h, pixels));
    auto at = [&](Vec3 p) { return Vec2(cam->WorldToScreenPoint(p)); };
    ExpectColor(Pixel(at({0, -1, ahead})), {0, 255, 0}, "the ground over a box beneath it");
    ExpectColor(Pixel(at({3, -1, ahead})), {0, 255, 0}, "the ground over a see-through box beneath it");
    ExpectColor(Pixel(at({0, -1.5f, ahead + 3})), {0, 255, 0}, "the ground over a particle beneath it");
    ExpectColor(Pixel(at({-3, 1, ahead})), {255, 255, 0}, "the top of a box half sunk into it");
    ExpectColor(Pixel(at({-3, 0, ahead - 1.05f})), {0, 255, 0}, "the ground just before that box");
    ExpectColor(Pixel(at({-3, 0.1f, ahead - 1})), {255, 255, 0}, "that box's near side above the ground");
}

// RW_EFFECTS_TEST_PNG=file.png keeps the picture.
TEST_F(GlRender, DrawsFogShadowsParticlesTransparencyEmissiveAndTexturesAtKnownPixels) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Textures");
    // 4 x 4, quadrants from the top: red | green, blue | white.
    std::vector<std::uint8_t> png;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            glm::ivec3 c = y < 2 ? (x < 2 ? glm::ivec3(255, 0, 0) : glm::ivec3(0, 255, 0))
                                 : (x < 2 ? glm::ivec3(0, 0, 255) : glm::ivec3(255, 255, 255));
            png.insert(png.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), 255});
        }
    }
    std::string error;
    ASSERT_TRUE(WritePng((dir.path() / "Textures/Quadrants.png").string(), 4, 4, png, error)) << error;
    ContentRoot root(dir.path());
    ContentRoot::SetCurrent(&root);

    GameObject* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 3, -8});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = Vec4(0.2f, 0.2f, 0.6f, 1.0f);
    auto* light = world.CreateObject("Sun")->AddComponent<Light>();
    light->transform().SetEulerAngles({50, 0, 0});
    light->color = Vec4(0.6f, 0.6f, 0.6f, 1.0f);
    light->ambient = Vec4(0.3f, 0.3f, 0.3f, 1.0f);
    auto* fog = world.CreateObject("Fog")->AddComponent<SceneFog>();
    fog->color = Vec4(0.9f, 0.3f, 0.9f, 1.0f);
    fog->start = 15.0f;
    fog->end = 25.0f;

    MeshRenderer* ground = Shape("Plane", {0, 0, 0}, {0.8f, 0.6f, 0.4f, 1}, false);
    ground->transform().SetLocalScale(Vec3(5.0f));
    Shape("Cube", {4, 1, 40}, {1, 0, 0, 1}, true)->transform().SetLocalScale(Vec3(2.0f));  // in the fog
    Shape("Cube", {0, 4.5f, 12.5f}, {1, 0, 0, 1}, true);  // its face 20 m off: half fogged
    MeshRenderer* glow = Shape("Cube", {-2.5f, 0.5f, 1}, {0, 0, 0, 1}, false);
    glow->SetEmissive(Vec3(0.0f, 1.0f, 0.0f));
    MeshRenderer* picture = Shape("Quad", {-1, 2.2f, 1}, {1, 1, 1, 1}, true);
    picture->SetTexture(TextureLibrary::Get("Textures/Quadrants.png"));
    Shape("Quad", {0.8f, 1, 3}, {1, 0, 0, 1}, true)->transform().SetLocalScale(Vec3(1.2f));
    MeshRenderer* glass = Shape("Cube", {0.8f, 1, 1.5f}, {1, 1, 1, 1}, true);
    glass->transform().SetLocalScale(Vec3(0.5f));
    glass->SetAlpha(0.5f);
    MeshRenderer* floating = Shape("Sphere", {1.5f, 3, -1}, {1, 1, 1, 1}, false);
    floating->transform().SetLocalScale(Vec3(0.8f));
    auto* shadow = floating->gameObject()->AddComponent<BlobShadow>();
    shadow->radius = 1.0f;
    shadow->opacity = 0.8f;
    shadow->fadeHeight = 6.0f;
    GameObject* sparkObject = world.CreateObject("Spark");
    sparkObject->transform().SetPosition({2, 5, 3});
    auto* spark = sparkObject->AddComponent<ParticleEmitter>();
    spark->bursts = {{0.0f, 1}};
    spark->startSpeed = {0.0f, 0.0f};
    spark->size = LifeKeys<float>(1.0f);
    spark->color = LifeKeys<Vec4>(Vec4(0.5f, 0.5f, 0.0f, 1.0f));
    spark->softness = 0.0f;
    spark->blend = BlendMode::Additive;
    spark->Play();

    engine.Frame(1.0f / 60.0f);
    if (const char* keep = std::getenv("RW_EFFECTS_TEST_PNG"))
        render->Screenshot(keep);
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(w, h, pixels));
    auto at = [&](Vec3 p) { return Vec2(cam->WorldToScreenPoint(p)); };

    ExpectColor(Pixel(at({4, 1, 39})), {229, 76, 229}, "a cube beyond the fog's end is the fog colour");
    float amount = render->lastFrame().fog.Amount(glm::length(Vec3(0, 4.5f, 12) - Vec3(0, 3, -8)));
    EXPECT_NEAR(amount, 0.5f, 0.01f);
    glm::ivec3 half(glm::round(glm::mix(Vec3(255, 0, 0), Vec3(229.5f, 76.5f, 229.5f), amount)));
    ExpectColor(Pixel(at({0, 4.5f, 12})), half, "a cube 20 m off, half way into the fog");
    ExpectColor(Pixel(at({-2.5f, 0.5f, 0.5f})), {0, 255, 0}, "black cube glowing green");
    ExpectColor(Pixel(at({-1.25f, 2.45f, 1})), {255, 0, 0}, "texture: top-left quadrant");
    ExpectColor(Pixel(at({-0.75f, 2.45f, 1})), {0, 255, 0}, "texture: top-right quadrant");
    ExpectColor(Pixel(at({-1.25f, 1.95f, 1})), {0, 0, 255}, "texture: bottom-left quadrant");
    ExpectColor(Pixel(at({-0.75f, 1.95f, 1})), {255, 255, 255}, "texture: bottom-right quadrant");
    ExpectColor(Pixel(at({0.8f, 1, 1.25f})), {255, 128, 128}, "half see-through white over the red quad");
    ExpectColor(Pixel(at({2, 5, 3})), {178, 178, 153}, "additive yellow particle over the sky");
    glm::ivec3 open = Pixel(at({1.5f, 0, -2.5f})), shaded = Pixel(at({1.5f, 0, -1}));
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(shaded[c], open[c] * 0.6, 3.0) << "the shadow of a sphere 3 m up: 0.8 x (1 - 3/6) dark";
    glm::ivec3 rim = Pixel(at({1.5f, 0, -0.15f}));
    EXPECT_GT(rim.r, shaded.r) << "the shadow's edge is soft";
    EXPECT_LT(rim.r, open.r) << "the shadow's edge is soft";

    ContentRoot::SetCurrent(nullptr);
    TextureLibrary::ClearCache();
}

}  // namespace
}  // namespace engine
