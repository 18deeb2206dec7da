// What the effects add to a frame: 200 objects with blob shadows and 25 emitters holding 5,000 live
// particles. Targets: under 1 ms more CPU in the frame's build than the same 200 objects without
// them (headless, the null backend), and a whole OpenGL frame (build, submission and the GPU's
// work, waited for) within a 60 Hz frame's 16.7 ms when a window can open (an X server or SDL's
// offscreen driver). The particle simulation step is measured on its own.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_fog.h"
#include "engine/render/window.h"
#include "hidden_gl_window.h"

namespace {

using namespace engine;

constexpr int kObjects = 200;
constexpr int kEmitters = 25;
constexpr int kParticlesEach = 200;

std::vector<ParticleEmitter*> Build(World& world, bool effects) {
    Random::Seed(5);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 9, -14});
    cam->transform().SetEulerAngles({35, 0, 0});
    cam->AddComponent<Camera>()->backgroundColor = Vec4(0.55f, 0.7f, 0.85f, 1);
    world.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>()->SetMesh("Plane");
    ground->transform().SetLocalScale({3, 1, 3});
    if (effects) {
        auto* fog = world.CreateObject("Fog")->AddComponent<SceneFog>();
        fog->start = 15.0f;
        fog->end = 40.0f;
    }
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = world.CreateObject("Figure");
        go->transform().SetPosition(
            {(static_cast<float>(i % 20) - 9.5f) * 0.6f, 0.6f, static_cast<float>(i / 20) * 1.0f - 2});
        go->transform().SetLocalScale(Vec3(0.5f, 1.2f, 0.5f));
        go->AddComponent<MeshRenderer>()->SetMesh(i % 2 ? "Capsule" : "Cube");
        if (effects)
            go->AddComponent<BlobShadow>();
    }
    std::vector<ParticleEmitter*> emitters;
    if (!effects)
        return emitters;
    for (int i = 0; i < kEmitters; ++i) {
        GameObject* go = world.CreateObject("Sparks");
        go->transform().SetPosition({static_cast<float>(i % 5) * 4 - 8, 1, static_cast<float>(i / 5) * 3});
        auto* e = go->AddComponent<ParticleEmitter>();
        e->maxParticles = kParticlesEach;
        e->bursts = {{0.0f, kParticlesEach}};
        e->lifetime = {1000.0f, 1000.0f};  // they stay, so every frame holds all of them
        e->startSpeed = {0.5f, 2.0f};
        e->spreadAngle = 60.0f;
        e->drag = 2.0f;
        e->size.keys = {{0.0f, 0.2f}, {1.0f, 0.0f}};
        e->color.keys = {{0.0f, Vec4(1, 0.9f, 0.5f, 1)}, {1.0f, Vec4(1, 0.3f, 0, 0)}};
        e->blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha;
        e->Play();
        e->Simulate(0.3f);  // spread out
        emitters.push_back(e);
    }
    return emitters;
}

void Report(benchmark::State& state, const RenderSystem& render) {
    const RenderStats& st = render.stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["particles"] = st.particles;
    state.counters["shadows"] = st.shadows;
    state.counters["triangles"] = st.triangles;
    state.counters["build_ms"] = st.buildMs;
}

void BuildHeadless(benchmark::State& state, bool effects) {
    Engine engine;
    auto render = RenderSystem::CreateNull(1080, 1920);
    Build(engine.world(), effects);
    for (int i = 0; i < 5; ++i)
        render->DrawFrame(engine.world());  // warm-up: buffers grown
    for (auto _ : state)
        render->DrawFrame(engine.world());
    Report(state, *render);
}

void BM_BuildWithoutEffects(benchmark::State& state) {
    BuildHeadless(state, false);
}
BENCHMARK(BM_BuildWithoutEffects)->Unit(benchmark::kMillisecond);

void BM_BuildWithEffects(benchmark::State& state) {
    BuildHeadless(state, true);
}
BENCHMARK(BM_BuildWithEffects)->Unit(benchmark::kMillisecond);

/// One 60 Hz step of 5,000 particles under drag and gravity, kept alive by a steady rate.
void BM_SimulateParticles(benchmark::State& state) {
    Engine engine;
    std::vector<ParticleEmitter*> emitters = Build(engine.world(), true);
    for (ParticleEmitter* e : emitters) {
        e->lifetime = {1.0f, 1.0f};
        e->rate = static_cast<float>(kParticlesEach) - 1.0f;
        e->loop = true;
        e->gravity = 9.8f;
        e->Play();
        for (int i = 0; i < 90; ++i)
            e->Simulate(1.0f / 60.0f);
    }
    size_t live = 0;
    for (auto _ : state) {
        live = 0;
        for (ParticleEmitter* e : emitters) {
            e->Simulate(1.0f / 60.0f);
            live += e->particles().size();
        }
    }
    state.counters["particles"] = static_cast<double>(live);
}
BENCHMARK(BM_SimulateParticles)->Unit(benchmark::kMillisecond);

/// A whole frame with the GPU's work waited for (glFinish), against the 16.7 ms of a 60 Hz frame;
/// argument 0 is the scene without effects, 1 with them.
void BM_FrameOpenGl(benchmark::State& state) {
    Window window;
    auto render = bench::OpenHiddenGl(window, state);
    if (!render)
        return;
    {
        Engine engine;
        Build(engine.world(), state.range(0) != 0);
        for (int i = 0; i < 5; ++i) {
            render->DrawFrame(engine.world());
            render->Present();
        }
        glFinish();
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            render->DrawFrame(engine.world());
            render->Present();
            glFinish();
            auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        Report(state, *render);
        state.counters["submit_ms"] = render->stats().submitMs;
    }
    render.reset();
}
BENCHMARK(BM_FrameOpenGl)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
