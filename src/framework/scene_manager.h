#pragma once
// Additive scene loading and unloading over several frames. A load parses the scene file, then
// reads each prefab it depends on (one per frame, with a dependency event and a progress event),
// then builds the scene and fires the success event; an unload removes the scene's objects and
// fires its success event once they are gone. Every result is an event through the event pool.
// The scene loaded last is the world's active scene, so what a level makes goes with it; when it
// unloads, the scene loaded before it (in the end the start scene) is active again.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/user_data.h"

namespace engine {
class Scene;
class SceneLoader;
class World;
}  // namespace engine

namespace framework {

class EventPool;

class SceneManager {
public:
    SceneManager(engine::World& world, engine::SceneLoader& loader, EventPool& events);

    /// Starts loading a scene asset (a scene file under the content root). A scene that is loaded,
    /// loading or unloading fails with a failure event.
    void LoadScene(std::string sceneAssetName, int priority = 0, UserDataPtr userData = {});
    /// Starts unloading a loaded scene; one that is not loaded fails with a failure event.
    void UnloadScene(std::string sceneAssetName, UserDataPtr userData = {});

    bool SceneIsLoaded(std::string_view sceneAssetName) const;
    bool SceneIsLoading(std::string_view sceneAssetName) const;
    bool SceneIsUnloading(std::string_view sceneAssetName) const;
    /// Loaded scene assets in load order (unloading ones still count until their unload succeeds).
    std::vector<std::string> GetLoadedSceneAssetNames() const;
    /// The engine scene of a loaded asset, or nullptr.
    engine::Scene* GetScene(std::string_view sceneAssetName) const;

    /// Advances loads and unloads by one step each.
    void Update();
    /// Forgets pending work (the world unloads scenes by itself when it goes).
    void Shutdown();

private:
    enum class Step { Parse, Dependencies, Build, Unload, WaitGone };
    struct Job {
        std::string asset;
        int priority;
        UserDataPtr userData;
        Step step;
        std::int64_t frame;  // the frame of the last step: one step per frame
        double startTime;
        std::vector<std::string> dependencies;
        size_t loadedDependencies = 0;
        engine::Scene* scene = nullptr;  // for unloads
    };
    struct Loaded {
        std::string asset;
        engine::Scene* scene;
    };

    bool StepLoad(Job& job);
    bool StepUnload(Job& job);
    void FailLoad(const Job& job, const std::string& message);
    void FireProgress(const Job& job, float progress);
    void CollectDependencies(const nlohmann::json& node, std::vector<std::string>& out, int depth);
    bool SceneAlive(const engine::Scene* scene) const;
    void Trace(std::string_view op, std::string_view asset, float progress = -1.0f) const;

    engine::World& world_;
    engine::SceneLoader& loader_;
    EventPool& events_;
    std::vector<Job> loads_;
    std::vector<Job> unloads_;
    std::vector<Loaded> loaded_;
};

}  // namespace framework
