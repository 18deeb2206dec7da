/*
 * Runs scene loads and unloads as queued jobs, each moved on by at most one step per frame.
 * LoadScene and UnloadScene either queue a job or refuse it with a failure event; Update hands the
 * jobs to StepLoad and StepUnload, which return true when a job is finished and can be dropped. A
 * load goes through Parse, Dependencies (skipped when there are none) and Build, and an exception
 * from the loader ends it in FailLoad. The list of loaded scenes joins the two halves: Build adds
 * an entry, and an unload takes it out once the world no longer has the scene.
 */
#include "framework/scene_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "framework/scene_events.h"

namespace framework {
namespace {

// Counts nested node objects within one document, not prefabs that name other prefabs: the count
// starts at 0 again for each document read.
constexpr int kMaxPrefabDepth = 32;

// Takes an event from the pool and fills in the two fields the scene events share. The user data
// is copied, not moved, since one job fires several events with it.
template <typename T>
std::unique_ptr<T> Acquire(const std::string& asset, const UserDataPtr& userData) {
    auto e = ReferencePool::Acquire<T>();
    e->SceneAssetName = asset;
    e->UserData = userData;
    return e;
}

}  // namespace

// Keeps references, so the world, the loader and the event pool have to outlive the manager.
SceneManager::SceneManager(engine::World& world, engine::SceneLoader& loader, EventPool& events)
    : world_(world), loader_(loader), events_(events) {}

// A negative progress, the default, leaves the field out. Otherwise it is rounded to four
// decimals, so 1/3 is written as 0.3333.
void SceneManager::Trace(std::string_view op, std::string_view asset, float progress) const {
    if (!engine::Trace::IsOpen())
        return;
    nlohmann::json fields;
    fields["op"] = op;
    fields["asset"] = asset;
    if (progress >= 0.0f)
        fields["progress"] = std::round(static_cast<double>(progress) * 1e4) / 1e4;
    engine::Trace::Write("scene", fields);
}

// Compares addresses and never dereferences the argument, so it can be asked about a pointer whose
// scene is already destroyed.
bool SceneManager::SceneAlive(const engine::Scene* scene) const {
    for (auto& s : world_.scenes()) {
        if (s.get() == scene)
            return true;
    }
    return false;
}

bool SceneManager::SceneIsLoaded(std::string_view asset) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const Loaded& l) { return l.asset == asset; });
}

bool SceneManager::SceneIsLoading(std::string_view asset) const {
    return std::any_of(loads_.begin(), loads_.end(), [&](const Job& j) { return j.asset == asset; });
}

bool SceneManager::SceneIsUnloading(std::string_view asset) const {
    return std::any_of(unloads_.begin(), unloads_.end(), [&](const Job& j) { return j.asset == asset; });
}

std::vector<std::string> SceneManager::GetLoadedSceneAssetNames() const {
    std::vector<std::string> out;
    for (const Loaded& l : loaded_)
        out.push_back(l.asset);
    return out;
}

// A scene that other code unloaded stays listed until the next Update, so the liveness check keeps
// its stale pointer from being returned.
engine::Scene* SceneManager::GetScene(std::string_view asset) const {
    for (const Loaded& l : loaded_) {
        if (l.asset == asset && SceneAlive(l.scene))
            return l.scene;
    }
    return nullptr;
}

void SceneManager::LoadScene(std::string asset, int priority, UserDataPtr userData) {
    // Unloading is checked first because such a scene is still in the loaded list and would
    // otherwise be reported as already loaded.
    const char* refusal = SceneIsUnloading(asset) ? "is being unloaded"
                          : SceneIsLoading(asset) ? "is being loaded"
                          : SceneIsLoaded(asset)  ? "is already loaded"
                                                  : nullptr;
    if (refusal) {
        // This job is never queued. It only carries the asset and user data to FailLoad, so its
        // frame and start time can stay zero.
        Job job{asset, priority, std::move(userData), Step::Parse, 0, 0.0, {}, 0, nullptr};
        FailLoad(job, fmt::format("Scene asset '{0}' {1}.", asset, refusal));
        return;
    }
    Trace("load", asset);
    // Stamped with the current frame, the job is passed over by StepLoad until a later one.
    Job job{std::move(asset),
            priority,
            std::move(userData),
            Step::Parse,
            engine::Time::frameCount,
            engine::Time::unscaledTime,
            {},
            0,
            nullptr};
    // Finds the first job of lower priority, so equal priorities stay in request order. With 5, 3,
    // 3, 1 queued, a new 3 goes in just before the 1.
    auto at = std::upper_bound(loads_.begin(), loads_.end(), priority,
                               [](int p, const Job& j) { return p > j.priority; });
    loads_.insert(at, std::move(job));
}

void SceneManager::UnloadScene(std::string asset, UserDataPtr userData) {
    const char* refusal = SceneIsUnloading(asset) ? "is being unloaded"
                          : SceneIsLoading(asset) ? "is being loaded"
                          : !SceneIsLoaded(asset) ? "is not loaded"
                                                  : nullptr;
    if (refusal) {
        std::string message = fmt::format("Scene asset '{0}' {1}.", asset, refusal);
        Log::Warning("Can not unload scene: {0}", message);
        auto e = Acquire<UnloadSceneFailureEventArgs>(asset, userData);
        e->ErrorMessage = message;
        events_.Fire(this, std::move(e));
        return;
    }
    Trace("unload", asset);
    engine::Scene* scene = nullptr;
    for (const Loaded& l : loaded_) {
        if (l.asset == asset)
            scene = l.scene;
    }
    // Unloads run in request order, so the priority of 0 has no effect. The entry in the loaded
    // list stays until StepUnload has seen the scene go.
    unloads_.push_back(Job{std::move(asset),
                           0,
                           std::move(userData),
                           Step::Unload,
                           engine::Time::frameCount,
                           engine::Time::unscaledTime,
                           {},
                           0,
                           scene});
}

// Only reports the failure. StepLoad returns true after calling it, and that is what drops the
// job.
void SceneManager::FailLoad(const Job& job, const std::string& message) {
    Log::Warning("Load scene '{0}' failure: {1}", job.asset, message);
    Trace("failed", job.asset);
    auto e = Acquire<LoadSceneFailureEventArgs>(job.asset, job.userData);
    e->ErrorMessage = message;
    events_.Fire(this, std::move(e));
}

void SceneManager::FireProgress(const Job& job, float progress) {
    Trace("progress", job.asset, progress);
    auto e = Acquire<LoadSceneUpdateEventArgs>(job.asset, job.userData);
    e->Progress = progress;
    events_.Fire(this, std::move(e));
}

// Adds each prefab path found under the node once, in the order met. It stays within one document;
// following the named prefabs is left to the Dependencies step.
void SceneManager::CollectDependencies(const nlohmann::json& node, std::vector<std::string>& out, int depth) {
    if (depth > kMaxPrefabDepth)
        return;  // the loader reports the runaway nesting itself
    if (node.is_object()) {
        auto it = node.find("prefab");
        if (it != node.end() && it->is_string()) {
            const std::string& path = it->get_ref<const std::string&>();
            if (std::find(out.begin(), out.end(), path) == out.end())
                out.push_back(path);
        }
        // Only these two keys nest nodes; looked up, not walked over with every other member.
        for (const char* key : {"children", "roots"}) {
            if (auto nested = node.find(key); nested != node.end())
                CollectDependencies(*nested, out, depth + 1);
        }
    } else if (node.is_array()) {
        // Elements keep the depth of their array, so only going from an object into its children
        // or roots counts towards the limit.
        for (auto& v : node)
            CollectDependencies(v, out, depth);
    }
}

bool SceneManager::StepLoad(Job& job) {
    if (job.frame >= engine::Time::frameCount)
        return false;
    job.frame = engine::Time::frameCount;
    // One step for the parse, one for the build and one per dependency. With 3 dependencies the
    // parse reports 1/5 and the prefabs 2/5, 3/5 and 4/5; the success event stands for the rest.
    // Parse works out its own total, because the list is still empty when this line runs for it.
    const float steps = static_cast<float>(job.dependencies.size() + 2);
    try {
        switch (job.step) {
            case Step::Parse: {
                const nlohmann::json& doc = loader_.Document(job.asset);
                // Indexing a const JSON object with a missing key is undefined, so the key is
                // checked before it is used below.
                if (!doc.is_object() || !doc.contains("roots")) {
                    FailLoad(job, job.asset + ": expected a scene object with \"roots\"");
                    return true;
                }
                CollectDependencies(doc["roots"], job.dependencies, 0);
                job.step = job.dependencies.empty() ? Step::Build : Step::Dependencies;
                FireProgress(job, 1.0f / static_cast<float>(job.dependencies.size() + 2));
                return false;
            }
            case Step::Dependencies: {
                const std::string& dep = job.dependencies[job.loadedDependencies];
                // The prefab and whatever it nests are read now, so the build finds them cached.
                std::vector<std::string> nested{dep};
                // The list grows while it is walked, hence the index instead of an iterator. No
                // path is added twice, so prefabs that name each other still come to an end: a
                // naming b and b naming a gives just a, b.
                for (size_t i = 0; i < nested.size(); ++i)
                    CollectDependencies(loader_.Document(nested[i]), nested, 0);
                ++job.loadedDependencies;
                auto e = Acquire<LoadSceneDependencyAssetEventArgs>(job.asset, job.userData);
                e->DependencyAssetName = dep;
                e->LoadedCount = static_cast<int>(job.loadedDependencies);
                e->TotalCount = static_cast<int>(job.dependencies.size());
                events_.Fire(this, std::move(e));
                FireProgress(job, static_cast<float>(job.loadedDependencies + 1) / steps);
                if (job.loadedDependencies == job.dependencies.size())
                    job.step = Step::Build;
                return false;
            }
            case Step::Build: {
                const nlohmann::json& doc = loader_.Document(job.asset);
                std::string name;
                if (auto it = doc.find("name"); it != doc.end() && it->is_string())
                    name = it->get<std::string>();
                // A missing, empty or non-string name falls back to the file name without its
                // extension: "scenes/cave.json" gives "cave".
                if (name.empty())
                    name = std::filesystem::path(job.asset).stem().string();
                engine::Scene& scene = world_.CreateScene(name);
                scene.SetAsset(job.asset);
                // Whatever the level makes, from its first Awake on, belongs to it and goes when it
                // unloads; a failed load gives the active scene back as its unload does.
                world_.SetActiveScene(scene);
                try {
                    loader_.LoadInto(job.asset, scene);
                } catch (...) {
                    // Takes the half-built scene away, then passes the exception to the outer
                    // handler, which reports the failure. The loaded list has not been touched
                    // yet.
                    world_.UnloadScene(scene);
                    throw;
                }
                // Listed before the success event is fired, so a handler that calls GetScene finds
                // the new scene.
                loaded_.push_back({job.asset, &scene});
                Trace("loaded", job.asset);
                auto e = Acquire<LoadSceneSuccessEventArgs>(job.asset, job.userData);
                // Measured from the LoadScene call, so it includes the frames spent between steps.
                e->Duration = static_cast<float>(engine::Time::unscaledTime - job.startTime);
                events_.Fire(this, std::move(e));
                return true;
            }
            default:
                return true;
        }
    } catch (const std::exception& ex) {
        FailLoad(job, ex.what());
        return true;
    }
}

bool SceneManager::StepUnload(Job& job) {
    if (job.frame >= engine::Time::frameCount)
        return false;
    job.frame = engine::Time::frameCount;
    if (job.step == Step::Unload) {
        // The scene may have gone by other means since the request. Then there is nothing to
        // unload, and the job still ends in a success event.
        if (job.scene && SceneAlive(job.scene))
            world_.UnloadScene(*job.scene);
        job.step = Step::WaitGone;
        return false;
    }
    if (job.scene && SceneAlive(job.scene))
        return false;  // goes at the end of the frame
    std::erase_if(loaded_, [&](const Loaded& l) { return l.asset == job.asset; });
    Trace("unloaded", job.asset);
    events_.Fire(this, Acquire<UnloadSceneSuccessEventArgs>(job.asset, job.userData));
    return true;
}

void SceneManager::Update() {
    // A scene someone else unloaded is no longer ours to report.
    std::erase_if(loaded_,
                  [&](const Loaded& l) { return !SceneAlive(l.scene) && !SceneIsUnloading(l.asset); });
    // Building a scene wakes its components, which may ask for more loads: work on a batch and
    // keep what they add for later frames.
    std::vector<Job> batch;
    // With loads_ emptied, a LoadScene call made during a step adds to another vector and can not
    // move the job being stepped.
    batch.swap(loads_);
    std::vector<Job> keep;
    for (Job& job : batch) {
        if (!StepLoad(job))
            keep.push_back(std::move(job));
    }
    for (Job& job : loads_)
        keep.push_back(std::move(job));
    // Jobs kept from the batch precede the new ones, and a stable sort preserves that among equal
    // priorities, as the insertion in LoadScene does.
    std::stable_sort(keep.begin(), keep.end(),
                     [](const Job& a, const Job& b) { return a.priority > b.priority; });
    loads_.swap(keep);

    std::vector<Job> unloadBatch;
    // An unload asked for during the load steps above is already in this batch, but it carries the
    // current frame number and so waits for the next frame.
    unloadBatch.swap(unloads_);
    std::vector<Job> keepUnloads;
    for (Job& job : unloadBatch) {
        if (!StepUnload(job))
            keepUnloads.push_back(std::move(job));
    }
    for (Job& job : unloads_)
        keepUnloads.push_back(std::move(job));
    unloads_.swap(keepUnloads);
}

// The dropped jobs get no success or failure event.
void SceneManager::Shutdown() {
    loads_.clear();
    unloads_.clear();
    loaded_.clear();
}

}  // namespace framework
