#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine {
namespace {

class NullRender : public ::testing::Test {
protected:
    // The camera is left at the origin looking along +z, so a shape's z is its depth and a
    // negative z puts it behind the camera.
    NullRender() {
        GameObject* cam = world.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        render->Attach(world);
        engine.AddHook(Stage::Render, render->Hook(world));
    }
    ~NullRender() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    // Returns the renderer rather than the object, so a test can change its mesh, colour or
    // transform between frames or compare its mesh with that of a batch.
    MeshRenderer* Shape(const char* mesh, Vec3 at, Vec4 color = Vec4(1.0f)) {
        GameObject* go = world.CreateObject(mesh);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->color = color;
        return r;
    }

    Engine engine;
    World& world = engine.world();
    std::unique_ptr<RenderSystem> render = RenderSystem::CreateNull();
};

TEST_F(NullRender, IsTheWorldsServiceAndDrawsOneCallPerMesh) {
    EXPECT_EQ(world.Service<RenderSystem>(), render.get());
    EXPECT_TRUE(render->headless());
    const char* meshes[] = {"Cube", "Sphere", "Cylinder"};
    // Fills a grid of 5 by 6 at depth 10, in view as a whole, with the meshes taking turns: ten of
    // each. The count of calls therefore follows the three meshes and not the thirty objects.
    for (int i = 0; i < 30; ++i)
        Shape(meshes[i % 3], {static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 3.0f, 10.0f});
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    ASSERT_TRUE(f.hasCamera);
    EXPECT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(render->stats().instances, 30);
    EXPECT_EQ(render->stats().drawCalls, 3);
}

TEST_F(NullRender, CullsWhatTheCameraCannotSeeAndSortsBlendedShapesBackToFront) {
    Shape("Cube", {0, 0, 10});
    Shape("Cube", {0, 0, -10});   // behind the camera
    Shape("Cube", {500, 0, 10});  // far off to the side
    // An inactive object is left out before culling: the culled count below is 2, for the cube
    // behind and the one to the side, and does not include this one.
    MeshRenderer* hidden = Shape("Cube", {0, 0, 12});
    hidden->gameObject()->SetActive(false);
    MeshRenderer* nearGlass = Shape("Sphere", {0, 0, 5}, {1, 1, 1, 0.5f});
    Shape("Sphere", {0, 0, 20}, {1, 1, 1, 0.5f});  // drawn by a stand-in
    Shape("Cube", {1, 0, 15}, {1, 1, 1, 0.5f});
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    EXPECT_EQ(f.culled, 2);
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].count, 1);
    // Far sphere, then the cube between, then the near sphere: three runs.
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.transparent[0].mesh->name, "Sphere");
    EXPECT_EQ(f.transparent[1].mesh->name, "Cube");
    EXPECT_EQ(f.transparent[2].mesh, nearGlass->mesh());
    // glm stores matrices by column, so model[3] is the translation and [2] its z.
    EXPECT_FLOAT_EQ(f.transparent[0].instances[0].model[3][2], 20.0f);  // the model matrix's z translation
}

TEST_F(NullRender, OpaqueShapesGoNearToFarAndTheGroundAroundTheCameraGoesLast) {
    // The ground's centre is the nearest of the three, but it stands under everything.
    Shape("Cube", {0, 0, 30});
    // 400 wide at a distance of 3: shapes that reach far around the camera go last, since what
    // stands on them hides much of them.
    Shape("Cube", {0, -3, 0})->transform().SetLocalScale({400.0f, 0.1f, 400.0f});
    Shape("Cube", {0, 0, 10});
    // A wall beside the camera, wider than its distance but not by far, keeps its place by its centre.
    Shape("Cube", {1.5f, 0, 2})->transform().SetLocalScale({0.1f, 4.0f, 4.0f});
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    // The four cubes share a mesh and so a batch; the order under test is that of the instances
    // inside it.
    ASSERT_EQ(f.opaque.size(), 1u);
    ASSERT_EQ(f.opaque[0].count, 4);
    // The z of its centre identifies each shape: the wall, the near cube, the far cube, then the
    // ground at 0.
    const float expectedZ[] = {2.0f, 10.0f, 30.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(f.opaque[0].instances[i].model[3][2], expectedZ[i]) << "instance " << i;
}

// A frame in which an opaque box's face covers every pixel needs no clearing, and the box is drawn
// first, on its own, with what lies beyond that face cut off; the box must be seen from outside, every
// line of sight entering it through that face from the near plane on, and it must be drawn at all.
TEST_F(NullRender, TellsWhenAnOpaqueBoxCoversTheWholeScreen) {
    struct Case {
        const char* mesh;
        Vec3 camera, pitch, groundScale;
        float alpha;
        bool covered;
        const char* what;
    };
    // The unit cube is scaled, so 400 reaches 200 from the centre, while 40 reaches 20 and leaves
    // an edge in view. A height of 3 puts the top at 1.5, above a camera at 1. At 0.32 the camera
    // is outside, 0.27 above the top face at 0.05, but the near plane dips below that face. At z =
    // -202 it stands 2 beyond the edge at -200, so a side face is seen as well as the top.
    const Case cases[] = {
        {"Cube", {0, 10, 0}, {50, 0, 0}, {400, 0.1f, 400}, 1, true, "the ground seen from above"},
        {"Cube", {0, -10, 0}, {-50, 0, 0}, {400, 0.1f, 400}, 1, true, "and from below"},
        {"Cube", {0, 10, 0}, {50, 40, 0}, {400, 0.1f, 400}, 1, true, "turned to the side"},
        {"Cube", {0, 10, 0}, {10, 0, 0}, {400, 0.1f, 400}, 1, false, "the sky above the horizon in view"},
        {"Cube", {0, 10, 0}, {50, 0, 0}, {40, 0.1f, 40}, 1, false, "its far edge in view"},
        {"Cube", {0, 1, 0}, {50, 0, 0}, {400, 3, 400}, 1, false, "the camera inside the box"},
        {"Cube", {0, 0.32f, 0}, {50, 0, 0}, {400, 0.1f, 400}, 1, false, "the near plane cutting into it"},
        {"Sphere", {0, 10, 0}, {50, 0, 0}, {400, 0.1f, 400}, 1, false, "a flat sphere is not a box"},
        {"Cube", {0, 10, 0}, {50, 0, 0}, {400, 0.1f, 400}, 0.5f, false, "a see-through box"},
        {"Cube", {0, 10, 0}, {50, 0, 0}, {400, 0, 400}, 1, false, "a box of no height, not drawn"},
        {"Cube", {0, 10, -202}, {50, 0, 0}, {2000, 8, 400}, 1, false, "the camera past its edge sees a side"},
    };
    Transform& camera = Camera::MainOf(world)->transform();
    // One box and one camera serve every case; the loop sets each varied value again, so no case
    // inherits from the one before.
    MeshRenderer* ground = Shape("Cube", {0, 0, 0});
    for (const Case& c : cases) {
        ground->SetMesh(c.mesh);
        ground->color.a = c.alpha;
        ground->transform().SetLocalScale(c.groundScale);
        camera.SetPosition(c.camera);
        camera.SetEulerAngles(c.pitch);
        engine.Frame(1.0f / 60.0f);
        const FrameData& f = render->lastFrame();
        EXPECT_EQ(f.screenCovered, c.covered) << c.what;
        EXPECT_EQ(f.backdrop.count, c.covered ? 1 : 0) << c.what;
        // The opaque list is empty in three situations: the box has moved to the backdrop, it is
        // blended and so in the transparent list, or it has no height and is not drawn.
        EXPECT_EQ(f.opaque.size(), c.covered || c.alpha < 1 || c.groundScale.y == 0 ? 0u : 1u) << c.what;
        // Wherever the box ends up, it is drawn once, so moving it to the backdrop must neither
        // add nor lose a call.
        EXPECT_EQ(f.DrawCalls(), c.alpha < 1 || c.groundScale.y > 0 ? 1 : 0) << c.what;
        if (c.covered) {
            // The camera's side of the face it looks at is kept; its mirror image through the ground is cut.
            EXPECT_GT(glm::dot(f.backdropPlane, Vec4(c.camera, 1)), 0.0f) << c.what;
            EXPECT_LT(glm::dot(f.backdropPlane, Vec4(c.camera.x, -c.camera.y, c.camera.z, 1)), 0.0f)
                << c.what;
        } else {
            // This plane gives 1 for each point, whatever its position, so it stands for no cut.
            EXPECT_EQ(f.backdropPlane, Vec4(0, 0, 0, 1)) << c.what << ": nothing is cut";
        }
    }
}

TEST_F(NullRender, RoundMeshesSmallOnScreenAreDrawnWithFewerTriangles) {
    // 1080 x 1920 at 60 degrees: a unit sphere spans about 2,900 / distance pixels across.
    MeshRenderer* nearBall = Shape("Sphere", {0, 0, 10});
    Shape("Sphere", {0, 3, 20});
    Shape("Sphere", {0, 1, 50});
    Shape("Sphere", {0, 2, 400});
    Shape("Capsule", {2, 0, 400});
    Shape("Cube", {-2, 0, 400});  // no stand-ins: always itself
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    const std::shared_ptr<const Mesh>& sphere = nearBall->mesh();
    ASSERT_EQ(sphere->lods.size(), 4u);
    // Gives the number of instances drawn with exactly this mesh, compared by pointer, or 0 if no
    // batch has it.
    auto batchOf = [&](const std::shared_ptr<const Mesh>& mesh) {
        auto it = std::find_if(f.opaque.begin(), f.opaque.end(),
                               [&](const MeshBatch& b) { return b.mesh == mesh; });
        return it == f.opaque.end() ? 0 : it->count;
    };
    EXPECT_EQ(batchOf(sphere), 1);
    EXPECT_EQ(batchOf(sphere->lods[0].mesh), 1);
    EXPECT_EQ(batchOf(sphere->lods[1].mesh), 1);
    EXPECT_EQ(batchOf(sphere->lods[3].mesh), 1);
    EXPECT_EQ(batchOf(MeshLibrary::Get("Capsule")->lods[2].mesh), 1);
    EXPECT_EQ(batchOf(MeshLibrary::Get("Cube")), 1);
    EXPECT_EQ(f.opaque.size(), 6u);
    // The stand-ins are for drawing only: the renderer's own mesh stays whole.
    EXPECT_EQ(nearBall->mesh(), MeshLibrary::Get("Sphere"));
}

TEST_F(NullRender, CountsUiBatchesAndTrailsAsDrawCalls) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 5; ++i) {
        GameObject* node = world.CreateObject("Image");
        node->transform().SetParent(&canvas->transform(), false);
        node->AddComponent<RectTransform>();
        node->AddComponent<Image>();
    }
    GameObject* bullet = world.CreateObject("Bullet");
    bullet->transform().SetPosition({0, 0, 5});
    bullet->AddComponent<TrailRenderer>();
    engine.Frame(1.0f / 60.0f);
    // A trail needs two different points to have a length, so the bullet is moved between two
    // frames before the trail is looked for.
    bullet->transform().SetPosition({0, 0, 6});
    engine.Frame(1.0f / 60.0f);
    const FrameData& f = render->lastFrame();
    // Five images on one canvas with the same default look merge into a single batch.
    EXPECT_EQ(f.ui.batches().size(), 1u);
    EXPECT_FALSE(f.trails.empty());
    EXPECT_EQ(render->stats().drawCalls, 2);  // one UI batch, one trail call
}

TEST_F(NullRender, HeadlessScreenshotIsRefused) {
    engine.Frame(1.0f / 60.0f);
    std::string path = (std::filesystem::temp_directory_path() / "rw_null_shot.png").string();
    // A file left by an earlier run would make the check below fail, so it is removed first.
    std::filesystem::remove(path);
    EXPECT_FALSE(render->Screenshot(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RenderContent, ComponentsReadTheirFieldsAndBadMeshesNameTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("rw_render_content_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Meshes");
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before the loader reads it. The same holds for the files below.
    std::ofstream(dir / "Meshes/Tri.json")
        << R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})";
    // There is one vertex, so the index 9 is out of range and the mesh has to be rejected.
    std::ofstream(dir / "Meshes/Broken.json") << R"({"vertices": [[0,0,0]], "triangles": [0,0,9]})";
    std::ofstream(dir / "Scene.json") << R"({"name": "S", "roots": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40,
          "backgroundColor": "#102030"}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.5}]},
        {"name": "Tri", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Tri.json", "color": [1, 0, 0],
          "unlit": true}, {"type": "TrailRenderer", "time": 2, "startWidth": 0.3}]}]})";
    std::ofstream(dir / "Bad.json") << R"({"name": "B", "roots": [{"name": "X", "components": [
        {"type": "MeshRenderer", "mesh": "Meshes/Broken.json"}]}]})";
    std::ofstream(dir / "BadCamera.json") << R"({"name": "B", "roots": [{"name": "X", "components": [
        {"type": "Camera", "nearClipPlane": 5, "farClipPlane": 1}]}]})";

    RegisterRenderComponents();
    Engine engine;
    ContentRoot root(dir);
    ContentRoot::SetCurrent(&root);
    SceneLoader loader(root, ComponentRegistry::Instance());
    loader.LoadInto("Scene.json", engine.world().CreateScene("S"));
    // Camera::main() takes no world, so the one it should look in is made current first.
    World::SetCurrent(&engine.world());
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    // The last two hex digits of #102030 are the blue byte, 0x30 = 48, so about 0.188.
    EXPECT_NEAR(cam->backgroundColor.b, 0x30 / 255.0f, 1e-4f);
    GameObject* tri = engine.world().Find("Tri");
    ASSERT_TRUE(tri);
    auto* mr = tri->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr->mesh()->triangleCount(), 1u);
    EXPECT_TRUE(mr->unlit);
    EXPECT_FLOAT_EQ(tri->GetComponent<TrailRenderer>()->time, 2.0f);

    // A prefab's later instances are copies of its first read: each gets the content's values, not
    // those an earlier instance was given since, and each is drawn on its own.
    std::ofstream(dir / "Lamp.json") << R"({"name": "Lamp", "components": [{"type": "MeshRenderer",
        "mesh": "Meshes/Tri.json", "color": [0, 1, 0, 0.5], "unlit": true, "emissive": [0.2, 0, 0]}]})";
    auto* first = loader.Instantiate("Lamp.json", engine.world())->GetComponent<MeshRenderer>();
    // Changed before the second instance is made: if that one were copied from this live component
    // instead of from the content, it would come out blue and lit.
    first->SetColor(Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    first->unlit = false;
    auto* second = loader.Instantiate("Lamp.json", engine.world())->GetComponent<MeshRenderer>();
    ASSERT_NE(second, first);
    // Both lamps and the scene's Tri name the same mesh file and share one mesh object; the
    // pointers are compared, not the contents.
    EXPECT_EQ(second->mesh(), mr->mesh());
    EXPECT_EQ(second->color, Vec4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_TRUE(second->unlit);
    EXPECT_FLOAT_EQ(second->emissive.r, 0.2f);
    // A reference to the live list itself, so the count after DestroyImmediate sees the list as it
    // then is.
    const auto& live = MeshRenderer::Live();
    EXPECT_EQ(std::count(live.begin(), live.end(), first), 1);
    EXPECT_EQ(std::count(live.begin(), live.end(), second), 1);
    // Removing one instance must take out its own entry and leave the second one's in place,
    // exactly once.
    engine.world().DestroyImmediate(first->gameObject());
    EXPECT_EQ(std::count(live.begin(), live.end(), second), 1);

    for (const char* bad : {"Bad.json", "BadCamera.json"}) {
        try {
            loader.LoadInto(bad, engine.world().CreateScene("B"));
            ADD_FAILURE() << bad << " loaded";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(bad), std::string::npos) << what;
            // The mesh error has to name the mesh file as well as the scene that refers to it; the
            // camera error has to name the field, since a near plane of 5 lies beyond a far plane
            // of 1.
            const char* cause = std::string(bad) == "Bad.json" ? "Meshes/Broken.json" : "farClipPlane";
            EXPECT_NE(what.find(cause), std::string::npos) << what;
        }
    }
    EXPECT_EQ(engine.world().Find("X"), nullptr);  // nothing of a failed load stays
    // The root is a local and its directory is about to be deleted, so the static pointer and the
    // cached meshes read from there are dropped first.
    ContentRoot::SetCurrent(nullptr);
    MeshLibrary::ClearCache();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
