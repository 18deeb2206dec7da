// One whole frame of a busy scene: 2,000 objects, 5,000 components whose Update does a little work,
// and 500 live routines. Target: under 0.25 ms per frame in the optimised build.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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

}  // namespace

BENCHMARK_MAIN();
