/*
 * Checks the visual effects of a frame (fog, blob shadows, particles, the statistics overlay,
 * per-object colour and texture) and the reading of their components from JSON content. The
 * fixture's tests place objects in a world with a main camera and run engine.Frame, whose Render
 * stage calls the render system's hook; they then inspect lastFrame() and stats(), so no pixels
 * are compared. The content tests write files to a temporary directory, make it the current
 * content root and load scenes from it, checking the resulting fields or the error text. The
 * content root and texture cache are static state, which those tests reset at their end.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_fog.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/ui/screen.h"
#include "support/test_files_and_logs.h"

namespace engine {
namespace {

class Effects : public ::testing::Test {
protected:
    // The camera stands at z = -10 and the shapes of the tests lie on its +z side, so a larger z
    // means farther away. Without the Render hook, engine.Frame would run but lastFrame() would
    // never be filled.
    Effects() {
        GameObject* cam = world.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 2, -10});
        cam->AddComponent<Camera>();
        render->Attach(world);
        engine.AddHook(Stage::Render, render->Hook(world));
    }
    // The screen size is static and outlives the fixture, so the default is put back for whatever
    // test runs next.
    ~Effects() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    // The object is named after its mesh. An alpha below 1 in color sends the shape to the blended
    // batches instead of the opaque ones.
    GameObject* Shape(const char* mesh, Vec3 at, Vec4 color = Vec4(1.0f)) {
        GameObject* go = world.CreateObject(mesh);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->color = color;
        return go;
    }

    Engine engine;
    // Bound from engine, so engine has to stay declared above it: members are initialised in
    // declaration order.
    World& world = engine.world();
    // The null system builds and counts the frame as usual but is headless, so these tests need no
    // window or graphics device.
    std::unique_ptr<RenderSystem> render = RenderSystem::CreateNull();
};

TEST(Fog, AmountIsNoneUpToStartAndFullFromEnd) {
    // The amount rises linearly from start to end: at 20 it is (20 - 10) / (30 - 10) = 0.5, and it
    // is held to 0 and 1 outside that range.
    Fog fog{true, Vec3(1.0f), 10.0f, 30.0f};
    struct Case {
        float distance, expected;
    } cases[] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.5f}, {30.0f, 1.0f}, {100.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(fog.Amount(c.distance), c.expected) << c.distance;
    // With start equal to end the linear formula would divide by zero; the fog has to become a
    // step instead, 0 just before 10 and 1 from 10 on.
    Fog wall{true, Vec3(1.0f), 10.0f, 10.0f};
    EXPECT_EQ(wall.Amount(9.9f), 0.0f);
    EXPECT_EQ(wall.Amount(10.0f), 1.0f);
    EXPECT_EQ(Fog{}.Amount(1000.0f), 0.0f);  // off
}

TEST_F(Effects, TheActiveSceneFogIsTheFramesFog) {
    // A frame without any SceneFog comes first, to show that fog is off until a component supplies
    // it.
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(render->lastFrame().fog.enabled);
    GameObject* go = world.CreateObject("Fog");
    auto* fog = go->AddComponent<SceneFog>();
    fog->color = Vec4(0.9f, 0.5f, 0.2f, 1.0f);
    fog->start = 5.0f;
    fog->end = 50.0f;
    engine.Frame(1.0f / 60.0f);
    const Fog& f = render->lastFrame().fog;
    EXPECT_TRUE(f.enabled);
    EXPECT_FLOAT_EQ(f.color.g, 0.5f);
    EXPECT_FLOAT_EQ(f.end, 50.0f);
    // The frame's fog is gathered anew each time, so an inactive SceneFog must leave nothing
    // behind from the frame before.
    go->SetActive(false);
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(render->lastFrame().fog.enabled);
}

TEST_F(Effects, BlobShadowsLieOnTheGroundSizedFromTheMeshAndFadeWithHeight) {
    // A cube of unit height centred at 0.5 rests on the ground. Its shadow's radius is not set, so
    // the size comes from the mesh and the scale; the next shape sets its radius explicitly.
    GameObject* standing = Shape("Cube", {1, 0.5f, 0});
    standing->transform().SetLocalScale({2, 1, 3});
    standing->AddComponent<BlobShadow>();
    GameObject* flying = Shape("Sphere", {-1, 3, 0});
    auto* high = flying->AddComponent<BlobShadow>();
    high->radius = 0.8f;
    high->fadeHeight = 6.0f;
    // At height 7, above its fadeHeight of 6, this sphere gets no shadow, yet the sphere itself is
    // still drawn and shares a batch with the other one.
    GameObject* gone = Shape("Sphere", {0, 7, 0});
    gone->AddComponent<BlobShadow>()->fadeHeight = 6.0f;
    engine.Frame(1.0f / 60.0f);

    const auto& quads = render->lastFrame().shadows.quads;
    ASSERT_EQ(quads.size(), 2u);  // above its fade height a shadow is not drawn
    const QuadInstance& a = quads[0];
    EXPECT_FLOAT_EQ(a.centre.x, 1.0f);
    // The tolerance lets the quad lie slightly off the ground plane.
    EXPECT_NEAR(a.centre.y, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(a.axisX.x, 1.5f);  // half the larger of the scaled x (2) and z (3) sizes
    EXPECT_FLOAT_EQ(a.axisY.z, 1.5f);
    const QuadInstance& b = quads[1];
    EXPECT_FLOAT_EQ(b.axisX.x, 0.8f);
    // The fade is linear in height: the opacity of 0.45 is multiplied by 1 - 3 / 6, which gives
    // 0.225.
    EXPECT_NEAR(b.color.a, 0.45f * 0.5f, 1e-5f);  // 3 m up of 6: half as dark
    EXPECT_EQ(render->stats().shadows, 2);
    EXPECT_EQ(render->stats().drawCalls, 3);  // the cube, the spheres, one call for the shadows
}

TEST_F(Effects, ParticlesDrawInOneCallPerBlendModeAndBlendedOnesBackToFront) {
    for (int i = 0; i < 3; ++i) {
        GameObject* go = world.CreateObject("Puff");
        // The puffs stand at z = 0, 5 and 10, so they are created near to far and the blended ones
        // have to be reordered. With a start speed of 0 their particles stay at these depths.
        go->transform().SetPosition({0, 0, static_cast<float>(i) * 5.0f});
        auto* e = go->AddComponent<ParticleEmitter>();
        e->bursts = {{0.0f, 20}};
        e->startSpeed = {0.0f, 0.0f};
        e->blend = i == 2 ? BlendMode::Additive : BlendMode::Alpha;
        e->Play();
    }
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    EXPECT_EQ(f.particlesAlpha.quads.size(), 40u);
    EXPECT_EQ(f.particlesAdditive.quads.size(), 20u);
    EXPECT_EQ(render->stats().particles, 60);
    // Three emitters but two calls: the two alpha puffs share one list of quads, sorted together,
    // and the additive one has its own.
    EXPECT_EQ(render->stats().drawCalls, 2);
    EXPECT_EQ(f.DrawCalls(), 2);
    EXPECT_FLOAT_EQ(f.particlesAlpha.quads.front().centre.z, 5.0f);  // the far puff first
    EXPECT_FLOAT_EQ(f.particlesAlpha.quads.back().centre.z, 0.0f);
}

TEST_F(Effects, TheOverlayShowsFrameRateParticlesDrawCallsAndTriangles) {
    GameObject* go = world.CreateObject("Puff");
    go->transform().SetPosition({0, 0, 5});
    auto* e = go->AddComponent<ParticleEmitter>();
    e->bursts = {{0.0f, 12}};
    // Ten frames of 0.02 s are 0.2 s, so with a life of 10 s the 12 particles are still there when
    // the text is read.
    e->lifetime = {10.0f, 10.0f};
    e->Play();
    Shape("Cube", {0, 0, 5});
    render->SetOverlayVisible(true);
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02f);  // 50 frames a second of engine time
    ASSERT_TRUE(render->overlay());
    const std::string& text = render->overlay()->text();
    EXPECT_NE(text.find("50 fps"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 20.0 ms"), std::string::npos) << text;
    EXPECT_NE(text.find("particles 12"), std::string::npos) << text;
    EXPECT_NE(text.find("draw calls 3"), std::string::npos) << text;  // cube, particles, the overlay
    // The counts are the last frame's: the cube's 12 triangles and the particles' 24 at least.
    size_t at = text.find("triangles ");
    ASSERT_NE(at, std::string::npos) << text;
    // The search text "triangles " is ten characters long, so the substring starts at the number,
    // and stoi stops at the first character that is not a digit. The bound is 12 for the cube plus
    // 12 quads of two triangles.
    EXPECT_GE(std::stoi(text.substr(at + 10)), 36) << text;
}

TEST_F(Effects, ColourAlphaAndEmissiveChangeOnlyTheirOwnInstance) {
    // Both cubes are equally far from the camera, and the indices below count on a, which is made
    // first, staying first in the batch.
    auto* a = Shape("Cube", {-1, 0, 5})->GetComponent<MeshRenderer>();
    auto* b = Shape("Cube", {1, 0, 5})->GetComponent<MeshRenderer>();
    a->SetEmissive(Vec3(1.0f, 1.0f, 1.0f));
    engine.Frame(1.0f / 60.0f);
    {
        const FrameData& f = render->lastFrame();
        ASSERT_EQ(f.opaque.size(), 1u);  // still one batch for the mesh
        ASSERT_EQ(f.opaque[0].count, 2);
        EXPECT_EQ(f.opaque[0].instances[0].emissive, Vec3(1.0f));
        EXPECT_EQ(f.opaque[0].instances[1].emissive, Vec3(0.0f));
    }
    // One mesh now needs two batches: alpha below 1 moves b to the transparent list, and the
    // opaque batch shrinks to a alone.
    b->SetAlpha(0.3f);  // fading: drawn blended, after the opaque one
    engine.Frame(1.0f / 60.0f);
    {
        const FrameData& f = render->lastFrame();
        ASSERT_EQ(f.opaque.size(), 1u);
        EXPECT_EQ(f.opaque[0].count, 1);
        ASSERT_EQ(f.transparent.size(), 1u);
        EXPECT_FLOAT_EQ(f.transparent[0].instances[0].color.a, 0.3f);
    }
    // Alpha 0 drops b from both lists, so instance 0 of the opaque batch can be nothing but a,
    // with its new colour.
    b->SetAlpha(0.0f);
    a->SetColor(Vec4(1, 0, 0, 1));
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(render->lastFrame().transparent.empty());  // invisible: not drawn at all
    EXPECT_EQ(render->lastFrame().opaque[0].instances[0].color, Vec4(1, 0, 0, 1));
}

TEST_F(Effects, TexturedAndPlainMeshesBatchApartAndHeadlessDecodesNoSprites) {
    // One red pixel, four bytes. Both textured cubes hold the same shared pointer, and that lets
    // them share a batch; the plain cube has the same mesh but no texture, so it is kept apart.
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    texture->rgba = {255, 0, 0, 255};
    Shape("Cube", {-1, 0, 5});
    Shape("Cube", {1, 0, 5})->GetComponent<MeshRenderer>()->SetTexture(texture);
    Shape("Cube", {0, 1, 5})->GetComponent<MeshRenderer>()->SetTexture(texture);
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    ASSERT_EQ(f.opaque.size(), 2u);
    // Batches come nearest first; these three cubes are about equally far.
    const MeshBatch& plain = f.opaque[0].texture ? f.opaque[1] : f.opaque[0];
    const MeshBatch& textured = f.opaque[0].texture ? f.opaque[0] : f.opaque[1];
    EXPECT_EQ(plain.texture, nullptr);
    EXPECT_EQ(plain.count, 1);
    EXPECT_EQ(textured.texture, texture);
    EXPECT_EQ(textured.count, 2);
    EXPECT_TRUE(f.sprites.empty());
}

TEST(EffectsContent, ComponentsReadTheirFields) {
    testing_support::TempDir dir;
    // A 2 x 2 checker, top row white then black, bottom row black then white. The array begins
    // with white, so a loader that did not put the bottom row first would give 255 instead of 0 as
    // the texture's first byte.
    std::vector<std::uint8_t> pixels = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    std::string error;
    std::filesystem::create_directories(dir.path() / "Textures");
    ASSERT_TRUE(WritePng((dir.path() / "Textures/Check.png").string(), 2, 2, pixels, error)) << error;
    // The content mixes the accepted forms: a range as a pair or as one number, a colour as a hex
    // string or as an array, and size and color as lists of [time, value] keys.
    dir.Write("Scene.json", R"({"name": "S", "roots": [
        {"name": "Fog", "components": [{"type": "SceneFog", "color": "#ff8000", "start": 12, "end": 40}]},
        {"name": "Crate", "components": [
          {"type": "MeshRenderer", "texture": "Textures/Check.png", "emissive": [0.5, 0, 0]},
          {"type": "BlobShadow", "radius": 0.7, "opacity": 0.3, "fadeHeight": 4, "groundHeight": 0.2}]},
        {"name": "Sparks", "components": [{"type": "ParticleEmitter", "rate": 30, "loop": true,
          "bursts": [{"time": 0, "count": 12}, {"time": 0.4, "count": 3}], "lifetime": [0.5, 1.5],
          "startSpeed": 4, "spreadAngle": 40, "gravity": 9.8, "drag": 1, "direction": [0, 0, 1],
          "size": [[0, 0.1], [0.5, 0.4], [1, 0]], "color": [[0, "#ffffff"], [1, [1, 0.5, 0, 0]]],
          "blend": "Additive", "space": "Local", "maxParticles": 64, "playOnEnable": false}]},
        {"name": "Puff", "components": [{"type": "ParticleEmitter", "bursts": [{"time": 0, "count": 5}]}]}]})");
    // Component types are looked up by name in the registry, so they have to be registered before
    // the scene is loaded.
    RegisterRenderComponents();
    Engine engine;
    ContentRoot root(dir.path());
    ContentRoot::SetCurrent(&root);
    SceneLoader loader(root, ComponentRegistry::Instance());
    loader.LoadInto("Scene.json", engine.world().CreateScene("S"));

    auto* fog = engine.world().Find("Fog")->GetComponent<SceneFog>();
    // The green byte of #ff8000 is 0x80, that is 128 of 255.
    EXPECT_FLOAT_EQ(fog->color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(fog->start, 12.0f);
    GameObject* crate = engine.world().Find("Crate");
    auto* mr = crate->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mr->texture());
    EXPECT_EQ(mr->texture()->width, 2);
    EXPECT_EQ(mr->texture()->rgba[0], 0);  // rows from the bottom: the bottom-left pixel is black
    EXPECT_EQ(mr->emissive, Vec3(0.5f, 0, 0));
    auto* shadow = crate->GetComponent<BlobShadow>();
    EXPECT_FLOAT_EQ(shadow->radius, 0.7f);
    EXPECT_FLOAT_EQ(shadow->groundHeight, 0.2f);
    auto* e = engine.world().Find("Sparks")->GetComponent<ParticleEmitter>();
    EXPECT_FALSE(e->IsAlive());  // playOnEnable false
    EXPECT_EQ(e->bursts.size(), 2u);
    EXPECT_EQ(e->bursts[1].count, 3);
    EXPECT_FLOAT_EQ(e->lifetime.max, 1.5f);
    // A single number in the content stands for a range, here starting at 4.
    EXPECT_FLOAT_EQ(e->startSpeed.min, 4.0f);
    EXPECT_FLOAT_EQ(e->size.Evaluate(0.5f), 0.4f);
    EXPECT_FLOAT_EQ(e->color.Evaluate(1.0f).g, 0.5f);
    EXPECT_EQ(e->blend, BlendMode::Additive);
    EXPECT_FALSE(e->worldSpace);
    EXPECT_EQ(e->maxParticles, 64);
    EXPECT_TRUE(e->loop);
    // Shown after its fields are read, so its first burst (laid at its first step) is the content's.
    auto* puff = engine.world().Find("Puff")->GetComponent<ParticleEmitter>();
    puff->Simulate(0.0f);
    EXPECT_EQ(puff->particles().size(), 5u);
    // The current root points at a local of this test, so it is unset before that local goes out
    // of scope. The cache is emptied too, so no texture from the temporary directory stays for a
    // later test.
    ContentRoot::SetCurrent(nullptr);
    TextureLibrary::ClearCache();
}

TEST(EffectsContent, BadFieldsAreErrorsNamingTheFileAndThePath) {
    testing_support::TempDir dir;
    // The name says PNG but the bytes do not, so the file is found and then fails to decode,
    // unlike the missing one further down.
    dir.Write("Textures/NotAPicture.png", "hello");
    // The expected text is the path of the offending field, with list positions counted from 0. In
    // the size case the key at 0.2 comes after the one at 0.5, so the blame falls on entry 1; a
    // range whose min exceeds its max is blamed as a whole.
    struct Case {
        const char* component;
        const char* expected;  // in the message after the file name
    } cases[] = {
        {R"({"type": "ParticleEmitter", "blend": "Glow"})", "/components/0/blend"},
        {R"({"type": "ParticleEmitter", "size": [[0.5, 1], [0.2, 2]]})", "/components/0/size/1"},
        {R"({"type": "ParticleEmitter", "color": [[0, "#12"]]})", "/components/0/color/0/value"},
        {R"({"type": "ParticleEmitter", "lifetime": [2, 1]})", "/components/0/lifetime"},
        {R"({"type": "ParticleEmitter", "bursts": [{"time": 0, "count": -1}]})",
         "/components/0/bursts/0/count"},
        {R"({"type": "ParticleEmitter", "bursts": [{"time": 0, "cnt": 4}]})", "/components/0/bursts/0/cnt"},
        {R"({"type": "ParticleEmitter", "space": "Screen"})", "/components/0/space"},
        {R"({"type": "ParticleEmitter", "spreadAngle": 200})", "/components/0/spreadAngle"},
        {R"({"type": "BlobShadow", "opacity": 2})", "/components/0/opacity"},
        {R"({"type": "SceneFog", "start": 50, "end": 10})", "/components/0/end"},
        {R"({"type": "SceneFog", "density": 1})", "density"},
        {R"({"type": "MeshRenderer", "texture": "Textures/NotAPicture.png"})", "Textures/NotAPicture.png"},
        {R"({"type": "MeshRenderer", "texture": "Textures/Missing.png"})", "Textures/Missing.png"},
        {R"({"type": "MeshRenderer", "emissive": "bright"})", "/components/0/emissive"},
    };
    RegisterRenderComponents();
    Engine engine;
    ContentRoot root(dir.path());
    ContentRoot::SetCurrent(&root);
    SceneLoader loader(root, ComponentRegistry::Instance());
    int n = 0;
    for (const Case& c : cases) {
        // A new file name for each case, so the name in the error can be matched to the case that
        // caused it.
        std::string file = "Bad" + std::to_string(n++) + ".json";
        dir.Write(file, std::string(R"({"name": "B", "roots": [{"name": "X", "components": [)") +
                            c.component + "]}]}");
        try {
            loader.LoadInto(file, engine.world().CreateScene("B"));
            // Reached when the load did not throw. ADD_FAILURE records this and lets the loop go
            // on, so one bad case does not hide the others.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // rfind with position 0 tests for a prefix: the message has to begin with the file
            // name and a colon.
            EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
    ContentRoot::SetCurrent(nullptr);
    TextureLibrary::ClearCache();
}

}  // namespace
}  // namespace engine
