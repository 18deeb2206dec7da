// Building and submitting one frame of a busy screen: 300 primitives, 50 UI images and 30 text
// labels. Target: under 2 ms of CPU time per frame in the optimised build, with few draw calls.
// The null backend measures the build alone; the OpenGL one (when a window can open, on an X server
// or SDL's offscreen driver) adds the submission. GPU time is left out: the wait for it is untimed.
// RW_BENCH_SCREENSHOT=file.png writes the OpenGL picture, with the F3 overlay shown.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <chrono>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hidden_gl_window.h"

namespace {

using namespace engine;

// Borrowed pointers to objects made through the World; nothing here frees them. Both benchmarks
// declare the Scene after its Engine, so it never outlives that world.
struct Scene {
    std::vector<GameObject*> movers;
    std::vector<Text*> labels;
};

// Both anchors collapse to the one point passed in. The images pass {0, 1} with negative y
// offsets, the labels {0, 0} with positive ones.
GameObject* UiNode(World& world, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* go = world.CreateObject("Node");
    go->transform().SetParent(&parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return go;
}

Scene Build(World& world) {
    Scene s;
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 11, -16});
    cam->transform().SetEulerAngles({39.5f, 0, 0});
    cam->AddComponent<Camera>()->backgroundColor = Vec4(0.55f, 0.7f, 0.85f, 1);
    world.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>()->SetMesh("Plane");
    ground->GetComponent<MeshRenderer>()->color = Vec4(0.35f, 0.45f, 0.3f, 1);
    ground->transform().SetLocalScale({3, 1, 3});

    const char* meshes[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Cube"};
    // 299 shapes, because the ground plane above is the 300th primitive.
    for (int i = 0; i < 299; ++i) {
        GameObject* go = world.CreateObject("Shape");
        // Rows of 20: column 0 gives x = -9.5 and column 19 gives 9.5, stretched by 1.3 below to
        // -12.35 and 12.35. The last shape, i = 298, is in row 14 at z = 15.6.
        float x = static_cast<float>(i % 20) - 9.5f, z = static_cast<float>(i / 20) * 1.4f - 4.0f;
        go->transform().SetPosition({x * 1.3f, 0.5f, z});
        go->transform().SetLocalScale(Vec3(0.6f));
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(meshes[i % 6]);
        // The cycles of 7, 5 and 3 share no factor, so a colour repeats only after 105 shapes.
        // Every 25th shape has alpha 0.5, which makes 12 of them (i = 0, 25 ... 275).
        r->color = Vec4(0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f,
                        0.3f + 0.5f * static_cast<float>(i % 5) / 4.0f,
                        0.9f - 0.6f * static_cast<float>(i % 3) / 2.0f, i % 25 == 0 ? 0.5f : 1.0f);
        // Picks i = 0, 10 ... 290, so 30 shapes move.
        if (i % 10 == 0)
            s.movers.push_back(go);
    }

    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        // Ten columns by five rows: x runs from 60 to 960 and y from -120 to -440. The steps of
        // 100 and 80 exceed the 90 by 60 size, so images do not overlap.
        GameObject* node = UiNode(
            world, canvas, {0, 1}, {90, 60},
            {60.0f + static_cast<float>(i % 10) * 100.0f, -120.0f - static_cast<float>(i / 10) * 80.0f});
        auto* img = node->AddComponent<Image>();
        img->color = Vec4(0.1f, 0.1f, 0.1f + 0.02f * static_cast<float>(i), 0.8f);
        // Ten of the 50 images are partly filled, to mix both image types in one canvas.
        if (i % 5 == 0) {
            img->type = Image::Type::Filled;
            img->SetFillAmount(0.6f);
        }
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* node =
            UiNode(world, canvas, {0, 0}, {320, 60},
                   {200.0f + static_cast<float>(i % 3) * 340.0f, 80.0f + static_cast<float>(i / 3) * 64.0f});
        auto* t = node->AddComponent<Text>();
        t->SetText(fmt::format("Label {} x{}", i, i * 7));
        // Four sizes in turn, 30, 36, 42 and 48, so the labels do not all share one.
        t->fontSize = 30.0f + static_cast<float>(i % 4) * 6.0f;
        s.labels.push_back(t);
    }
    return s;
}

/// What changes every frame: a tenth of the shapes move and one label's text changes.
void Animate(Scene& s, int frame) {
    for (size_t i = 0; i < s.movers.size(); ++i) {
        Vec3 p = s.movers[i]->transform().position();
        // Height is computed afresh from the frame number, not added to the old one, so it stays
        // between 0.2 and 0.8 however many iterations run. The index shifts the phase of each
        // shape.
        p.y = 0.5f + 0.3f * std::sin(static_cast<float>(frame) * 0.1f + static_cast<float>(i));
        s.movers[i]->transform().SetPosition(p);
    }
    // Goes round the 30 labels: frame 1 changes label 1, frame 30 label 0. The list must not be
    // empty, as its size is the divisor.
    s.labels[static_cast<size_t>(frame) % s.labels.size()]->SetText(fmt::format("Score {}", frame));
}

// Reads the renderer's stats once, after the timed loop, so the renderer must still exist when
// this is called.
void Report(benchmark::State& state, const RenderSystem& render) {
    const RenderStats& st = render.stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["instances"] = st.instances;
    state.counters["triangles"] = st.triangles;
    state.counters["ui_batches"] = st.uiBatches;
    state.counters["build_ms"] = st.buildMs;
    state.counters["submit_ms"] = st.submitMs;
}

void BM_BuildFrameHeadless(benchmark::State& state) {
    Engine engine;
    auto render = RenderSystem::CreateNull(1080, 1920);
    Scene scene = Build(engine.world());
    int frame = 0;
    // Untimed frames first, to keep first-use costs out of the measurement.
    for (int i = 0; i < 5; ++i)
        render->DrawFrame(engine.world());
    for (auto _ : state) {
        // Runs inside the timed loop, so the reported time includes the scene changes as well as
        // DrawFrame; the OpenGL benchmark leaves them out.
        Animate(scene, ++frame);
        render->DrawFrame(engine.world());
    }
    Report(state, *render);
}
BENCHMARK(BM_BuildFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmitOpenGl(benchmark::State& state) {
    Window window;
    auto render = bench::OpenHiddenGl(window, state);
    if (!render)
        return;
    {
        // The inner block destroys the engine and its world before the renderer is reset below.
        Engine engine;
        Scene scene = Build(engine.world());
        int frame = 0;
        for (int i = 0; i < 5; ++i) {
            render->DrawFrame(engine.world());
            render->Present();
        }
        if (const char* shot = std::getenv("RW_BENCH_SCREENSHOT")) {
            render->SetOverlayVisible(true);
            for (int i = 0; i < 30; ++i) {
                render->DrawFrame(engine.world());
                render->Present();
            }
            render->Screenshot(shot);
            // Hidden again so that the overlay adds nothing to the measured frames.
            render->SetOverlayVisible(false);
        }
        for (auto _ : state) {
            Animate(scene, ++frame);
            // The clock starts after Animate and stops before Present, so only DrawFrame is
            // counted.
            auto start = std::chrono::steady_clock::now();
            render->DrawFrame(engine.world());
            auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            render->Present();  // the GPU's share, untimed
            // Waits for the GPU to finish, so that one frame's leftover work cannot slow the next
            // timed DrawFrame.
            glFinish();
        }
        Report(state, *render);
    }
    // The renderer goes while the window, declared first, still exists.
    render.reset();
}
// Manual time makes the library use the seconds given to SetIterationTime instead of timing the
// whole loop body.
BENCHMARK(BM_BuildAndSubmitOpenGl)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
