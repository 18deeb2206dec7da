// Framework hot paths. Targets: 1,000 entity show-and-hide cycles through the pools in one frame,
// with no growth of allocations after warm-up, and 10,000 queued events dispatched in one frame:
// each under 1 ms in the optimised build. The data-table runs parse a 10,000-row monster table in
// its text and its binary form, the widest of the game's rows, and report the time and the
// allocations per row.

// The replaced allocation functions below count calls; GCC sees malloc and free through them and
// takes the pairs for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "framework/binary_writer.h"
#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/framework.h"
#include "game/data/dr_monster.h"

namespace {

// Both counters are constant-initialised, so allocations made by static constructors before main
// are already counted. They are atomic because any thread may enter the operators below.
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_frees{0};

}  // namespace

// Array forms count too, since the standard operator new[] forwards here; over-aligned types use
// other overloads and are not counted.
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, so a zero size asks for one byte and a null result can only mean
    // failure.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Deleting null is legal and frees nothing, so it is not counted; g_allocations minus g_frees then
// stays the number of live blocks.
void operator delete(void* p) noexcept {
    if (p)
        ++g_frees;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    if (p)
        ++g_frees;
    std::free(p);
}

namespace {

class BenchEntity final : public framework::EntityLogic {
protected:
    void OnUpdate(float, float) override { ++updates; }

public:
    int updates = 0;
};

class Ping final : public framework::GameEventArgs {
public:
    // Must be the id that BM_QueuedEventDispatch subscribes under, because OnPing relies on it to
    // know the event's type.
    int Id() const override { return framework::EventIdOf<Ping>(); }
    int value = 0;
};

struct Counter {
    // One batch adds 0 + 1 + ... + 9,999 = 49,995,000, so a 32-bit sum would overflow in the 43rd
    // batch.
    long long sum = 0;
    void OnPing(framework::EventSender, const framework::GameEventArgs& e) {
        // The cast is unchecked: it holds because OnPing is subscribed only under Ping's id.
        sum += static_cast<const Ping&>(e).value;
    }
};

// Members are built in declaration order: root, engine, content, loader, then fw, which starts
// null. The comma expression in content's initialiser creates the folder before the ContentRoot is
// built on it. fw is made last, in the constructor body, once the entity file exists and the
// current content root is set.
struct World {
    World()
        : root(std::filesystem::temp_directory_path() / "rw_framework_bench"),
          content((std::filesystem::create_directories(root), root)),
          loader(content, engine::ComponentRegistry::Instance()) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a show can ask for it.
        std::ofstream(root / "Box.json") << R"({"name": "Box", "children": [{"name": "Part"}]})";
        engine::ContentRoot::SetCurrent(&content);
        fw = std::make_unique<framework::Framework>(
            framework::FrameworkContext{engine.world(), content, loader, root / "save"});
        fw->HookInto(engine);
        // The group name must match the one given to ShowEntity and GetEntityGroup in the
        // benchmark.
        fw->entities().AddEntityGroup("Bench", 60.0f, 1000, 600.0f, 0);
    }
    ~World() {
        // The framework goes first, while the engine, content and loader it was given still exist.
        // The global content pointer is cleared before content is destroyed, and the folder is
        // removed after that.
        fw.reset();
        engine::ContentRoot::SetCurrent(nullptr);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    engine::Engine engine;
    engine::ContentRoot content;
    engine::SceneLoader loader;
    std::unique_ptr<framework::Framework> fw;
};

constexpr int kEntities = 1000;

// One frame: the 1,000 entities shown last frame are hidden and 1,000 new ones are shown from
// the pool; the frame completes the shows (OnShow) and runs every shown entity's OnUpdate.
void BM_EntityShowHideCyclesPerFrame(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    World w;
    auto& entities = w.fw->entities();
    // Ids count down and are never reused: the first cycle shows -1 to -1000, the second -1001 to
    // -2000.
    int nextId = -1;
    std::vector<int> shown;
    // Reserved once; clear() keeps the capacity, so the benchmark's own list adds nothing to the
    // allocation counts.
    shown.reserve(kEntities);
    auto cycle = [&] {
        for (int id : shown)
            entities.HideEntity(id);
        shown.clear();
        for (int i = 0; i < kEntities; ++i) {
            entities.ShowEntity<BenchEntity>(nextId, "Box.json", "Bench", 0);
            shown.push_back(nextId--);
        }
        w.engine.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 20; ++i)
        cycle();  // warm-up: instances made, buffers grown
    if (entities.EntityCount() != kEntities) {
        std::printf("shown %d, loading %d\n", entities.EntityCount(), entities.LoadingEntityCount());
        state.SkipWithError("the shows did not complete");
    }
    // Baselines are taken after the warm-up, so first-time instances and buffer growth stay out of
    // both figures.
    const long long allocsBefore = g_allocations.load();
    const long long liveBefore = g_allocations.load() - g_frees.load();
    long long frames = 0;
    for (auto _ : state) {
        cycle();
        ++frames;
    }
    // allocs counts every call to new, growth only the blocks still held. A frame that allocates
    // five blocks and frees five adds 5 to allocs and 0 to growth. Both are read before the
    // counters are filled, because inserting a counter allocates too.
    const long long allocs = g_allocations.load() - allocsBefore;
    const long long growth = (g_allocations.load() - g_frees.load()) - liveBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["live_alloc_growth"] = static_cast<double>(growth);
    state.counters["instances"] = entities.GetEntityGroup("Bench")->Pool().Count();
    std::printf(
        "entity cycles: %d shows and hides per frame, %.1f allocations per frame, live allocations grew by "
        "%lld\n",
        kEntities, static_cast<double>(allocs) / static_cast<double>(frames), growth);
}
BENCHMARK(BM_EntityShowHideCyclesPerFrame)->Unit(benchmark::kMillisecond);

// 10,000 events fired in one frame and dispatched at the next update, recycled afterwards.
void BM_QueuedEventDispatch(benchmark::State& state) {
    framework::EventPool pool;
    Counter counter;
    pool.Subscribe(framework::EventIdOf<Ping>(), &counter, &Counter::OnPing);
    // Each event is taken from the reference pool, given its value and moved into the queue, so e
    // must not be used after Fire.
    auto fire = [&] {
        for (int i = 0; i < 10000; ++i) {
            auto e = framework::ReferencePool::Acquire<Ping>();
            e->value = i;
            pool.Fire(nullptr, std::move(e));
        }
    };
    fire();
    pool.Update();  // warm-up: recycled events and queue capacity
    long long allocsBefore = g_allocations.load();
    for (auto _ : state) {
        // Only Update is timed. Pausing the timer does not pause g_allocations, so the allocation
        // figure covers firing as well as dispatch.
        state.PauseTiming();
        fire();
        state.ResumeTiming();
        pool.Update();
    }
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - allocsBefore);
    // Keeps the handler's sum observable, so the compiler cannot drop the additions.
    benchmark::DoNotOptimize(counter.sum);
    std::printf("event dispatch: 10000 queued events per update, %lld allocations in the timed runs\n",
                g_allocations.load() - allocsBefore);
}
BENCHMARK(BM_QueuedEventDispatch)->Unit(benchmark::kMillisecond);

constexpr int kTableRows = 10000;

// Every row starts with a tab, leaving empty the column that holds # in the header. Row 1 is an
// empty cell, 1, "Monster 1", 10001 and so on: 15 cells, matching the 15 header columns. A new
// column needs a cell here and, unless it is only a note, a value in MonsterTableBytes.
std::string MonsterTableText() {
    std::string text =
        "#\tId\tNote\tEntityUID\tBallUID\tDamage\tHp\tArmor1\tArmor2\tArmor3\tDelayZ\t"
        "PursuitTime1\tPursuitTime2\tPursuitTime3\tAttrackCoolTime\n";
    for (int id = 1; id <= kTableRows; ++id) {
        text += "\t" + std::to_string(id) + "\tMonster " + std::to_string(id) +
                "\t10001\t0\t10\t800\t2\t4\t-1\t0.5\t3\t1.5\t0.8\t2\n";
    }
    return text;
}

// Writes the same values as MonsterTableText in the same column order, eight integers and then
// five floats, but without the Note text. The order is the format: nothing in a record names its
// fields.
std::vector<std::uint8_t> MonsterTableBytes() {
    framework::BinaryWriter table;
    for (int id = 1; id <= kTableRows; ++id) {
        // A fresh writer per row, so that each record holds that row alone.
        framework::BinaryWriter record;
        for (int v : {id, 10001, 0, 10, 800, 2, 4, -1})
            record.Write7BitEncodedInt32(v);
        for (float v : {0.5f, 3.0f, 1.5f, 0.8f, 2.0f})
            record.WriteFloat(v);
        table.WriteRecord(record);
    }
    return table.Bytes();
}

// Call it after the timed loop, when state.iterations() is final. The inverted rate is seconds per
// row: 10 iterations taking 50 ms in total are 100,000 rows, giving 5e-7, which the console prints
// as 500n.
void ReportTable(benchmark::State& state, long long allocsBefore) {
    const double rows = static_cast<double>(state.iterations()) * kTableRows;
    state.counters["allocs_per_row"] = static_cast<double>(g_allocations.load() - allocsBefore) / rows;
    state.counters["ns_per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DataTableTextLoad(benchmark::State& state) {
    engine::ContentRoot content(std::filesystem::temp_directory_path());
    framework::DataTableManager tables(content);
    const std::string text = MonsterTableText();
    // The text is built before this baseline, so only parsing counts towards the allocations per
    // row.
    const long long allocsBefore = g_allocations.load();
    for (auto _ : state) {
        if (!tables.ParseDataTable<ZorSpace::DRMonster>("Monster", text, "Monster.txt"))
            state.SkipWithError("the text table did not load");
    }
    ReportTable(state, allocsBefore);
}
BENCHMARK(BM_DataTableTextLoad)->Unit(benchmark::kMillisecond);

void BM_DataTableBinaryLoad(benchmark::State& state) {
    engine::ContentRoot content(std::filesystem::temp_directory_path());
    framework::DataTableManager tables(content);
    // Built ahead of the baseline and the loop, as in the text run, so the two results compare
    // parsing alone.
    const std::vector<std::uint8_t> bytes = MonsterTableBytes();
    const long long allocsBefore = g_allocations.load();
    for (auto _ : state) {
        if (!tables.ParseDataTableBinary<ZorSpace::DRMonster>("Monster", bytes, "Monster.bytes"))
            state.SkipWithError("the binary table did not load");
    }
    ReportTable(state, allocsBefore);
}
BENCHMARK(BM_DataTableBinaryLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
