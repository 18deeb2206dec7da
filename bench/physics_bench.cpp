// Physics step plus ray casts at the game's scale, and steps of scenes made only of static colliders.
// Targets: 2,000 static colliders, 200 kinematic colliders moved every step and 100 rays per frame in
// under 1 ms for the step plus the rays; 10,000 static colliders in under 1 ms a step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace engine;

struct Scene {
    Engine engine;
    PhysicsWorld& physics = InstallPhysics(engine);
    std::vector<Transform*> movers;
    std::vector<Ray> rays;
    float t = 0.0f;

    Scene() {
        World& world = engine.world();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // A 50 x 40 field of boxes and spheres, one in twenty a trigger volume.
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = world.CreateObject("Static");
            go->transform().SetPosition({(i % 50) * 2.0f, 0.0f, (i / 50) * 2.0f});
            Collider* c;
            if (i % 3 == 0) {
                auto* s = go->AddComponent<SphereCollider>();
                s->SetRadius(0.4f + 0.3f * unit(rng));
                c = s;
            } else {
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize({0.5f + unit(rng), 0.5f + unit(rng), 0.5f + unit(rng)});
                c = b;
            }
            c->SetTrigger(i % 20 == 0);
        }
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateObject("Kinematic");
            go->SetLayer(9);
            go->AddComponent<Rigidbody>()->SetKinematic(true);
            go->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f));
            movers.push_back(&go->transform());
        }
        for (int i = 0; i < 100; ++i) {
            Vec3 target{100.0f * unit(rng), 0.0f, 80.0f * unit(rng)};
            Vec3 origin{50.0f, 12.0f, -10.0f};
            rays.push_back(Ray{origin, target - origin});
        }
        Move();
        physics.Step(0.02f);
    }

    void Move() {
        t += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float a = t + static_cast<float>(i) * 0.7f;
            movers[i]->SetPosition({50.0f + std::cos(a) * (10.0f + static_cast<float>(i % 30)), 0.5f,
                                    40.0f + std::sin(a) * (10.0f + static_cast<float>(i % 20))});
        }
    }
};

void BM_StepAndRays(benchmark::State& state) {
    Scene scene;
    const std::uint32_t mask = (1u << 0) | (1u << 9);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Move();
        state.ResumeTiming();
        scene.physics.Step(0.02f);
        for (const Ray& ray : scene.rays) {
            RaycastHit hit;
            hits += scene.physics.Raycast(ray, 50.0f, mask, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = static_cast<double>(scene.physics.colliderCount());
}
BENCHMARK(BM_StepAndRays)->Unit(benchmark::kMicrosecond);

void BM_RaysOnly(benchmark::State& state) {
    Scene scene;
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : scene.rays) {
            RaycastHit hit;
            hits += scene.physics.Raycast(ray, 50.0f, Physics::kAllLayers, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaysOnly)->Unit(benchmark::kMicrosecond);

// A town of 10,000 static colliders on a 100 x 100 grid, neighbours touching, one in twenty a
// trigger volume, all standing on one ground box: nothing moves, so a step should cost next to nothing.
struct StaticTown {
    Engine engine;
    PhysicsWorld& physics = InstallPhysics(engine);

    explicit StaticTown(int count, float spacing) {
        World& world = engine.world();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        GameObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({side * spacing * 0.5f, -0.5f, side * spacing * 0.5f});
        ground->AddComponent<BoxCollider>()->SetSize({side * spacing + 2.0f, 1.0f, side * spacing + 2.0f});
        for (int i = 1; i < count; ++i) {
            GameObject* go = world.CreateObject("Static");
            go->transform().SetPosition({(i % side) * spacing, 0.5f, (i / side) * spacing});
            auto* b = go->AddComponent<BoxCollider>();
            b->SetSize({1.0f + 1.5f * unit(rng), 1.0f + unit(rng), 1.0f + 1.5f * unit(rng)});
            b->SetTrigger(i % 20 == 0);
        }
        physics.Step(0.02f);
    }
};

void BM_StaticTown(benchmark::State& state) {
    StaticTown town(static_cast<int>(state.range(0)), 2.0f);
    for (auto _ : state)
        town.physics.Step(0.02f);
    state.counters["colliders"] = static_cast<double>(town.physics.colliderCount());
}
BENCHMARK(BM_StaticTown)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same count piled up in a few metres, every box overlapping most others: what a scene whose
// objects all sit at the origin costs.
void BM_StaticPile(benchmark::State& state) {
    StaticTown pile(static_cast<int>(state.range(0)), 0.05f);
    for (auto _ : state)
        pile.physics.Step(0.02f);
    state.counters["colliders"] = static_cast<double>(pile.physics.colliderCount());
}
BENCHMARK(BM_StaticPile)->Arg(2700)->Unit(benchmark::kMicrosecond);

// The first step of the pile, where every trigger meets every box once: the one step that does test
// them all.
void BM_StaticPileFirstStep(benchmark::State& state) {
    for (auto _ : state)
        StaticTown pile(static_cast<int>(state.range(0)), 0.05f);
}
BENCHMARK(BM_StaticPileFirstStep)->Arg(2700)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "Targets: BM_StepAndRays (one step with 200 kinematic colliders moved + 100 rays) under 1000 us;\n"
        "BM_StaticTown/10000 (one step of 10,000 static colliders) under 1000 us.\n");
    return 0;
}
