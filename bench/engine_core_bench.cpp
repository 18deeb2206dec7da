// One whole frame of a busy scene: 2,000 objects, 5,000 components whose Update does a little work,
// and 500 live routines. Target: under 0.25 ms per frame in the optimised build. Then the parts of a
// frame that scale with content: component look-ups, and animated hierarchies being moved and read.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace {

struct Mover : engine::Component {
    float phase = 0.0f;
    void Update() override { phase += engine::Time::deltaTime * 1.5f; }
};

struct Ticker : engine::Component {
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    engine::Routine Tick() {
        while (true) {
            co_await engine::WaitForSeconds(0.05f);
            ++ticks;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    engine::Engine engine;
    engine::World& world = engine.world();
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject* go = world.CreateObject("Object");
        go->AddComponent<Mover>();
        go->AddComponent<Mover>();
        if (i < 500)
            go->AddComponent<Ticker>();
        else if (i < 1000)
            go->AddComponent<Mover>();
    }
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0f / 60.0f);
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    size_t components = 0;
    for (auto& scene : world.scenes()) {
        for (engine::GameObject* go : scene->roots())
            components += go->components().size();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
    state.counters["components"] = static_cast<double>(components);
    state.counters["routines"] = static_cast<double>(world.routines().liveCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

struct Part : engine::Component {};
struct Body : engine::Component {};
struct Armour : Body {};
struct Absent : engine::Component {};

// GetComponent on 1,000 objects of four components each: a type near the end, a base class found
// through a derived component, and a type no object has (every cast fails).
void BM_ComponentLookups(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* go = engine.world().CreateObject("Part");
        go->AddComponent<Mover>();
        go->AddComponent<Part>();
        go->AddComponent<Part>();
        go->AddComponent<Armour>();
        objects.push_back(go);
    }
    for (auto _ : state) {
        int found = 0;
        for (engine::GameObject* go : objects) {
            found += go->GetComponent<Armour>() != nullptr;
            found += go->GetComponent<Body>() != nullptr;
            found += go->GetComponent<Absent>() != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ComponentLookups)->Unit(benchmark::kMicrosecond);

// 50 figures of 30 parts, three levels deep: each frame the figure root moves, every part turns,
// and every part's version and world position are read (what physics and rendering do).
void BM_AnimatedHierarchies(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Transform*> roots;
    std::vector<engine::Transform*> parts;
    for (int f = 0; f < 50; ++f) {
        engine::Transform& root = engine.world().CreateObject("Figure")->transform();
        roots.push_back(&root);
        for (int limb = 0; limb < 6; ++limb) {
            engine::Transform* at = &root;
            for (int depth = 0; depth < 5; ++depth) {
                engine::Transform& t = engine.world().CreateObject("Part")->transform();
                t.SetParent(at, false);
                t.SetLocalPosition({0.0f, 0.5f, 0.0f});
                parts.push_back(&t);
                at = &t;
            }
        }
    }
    float angle = 0.0f;
    std::uint64_t versions = 0;
    for (auto _ : state) {
        angle += 1.0f;
        for (engine::Transform* root : roots)
            root->SetPositionAndRotation({angle * 0.01f, 0.0f, 0.0f}, engine::math::Euler(0.0f, angle, 0.0f));
        for (engine::Transform* t : parts)
            t->SetLocalEulerAngles({angle, 0.0f, 0.0f});
        for (engine::Transform* t : parts) {
            versions += t->version();
            benchmark::DoNotOptimize(t->position());
        }
    }
    benchmark::DoNotOptimize(versions);
}
BENCHMARK(BM_AnimatedHierarchies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
