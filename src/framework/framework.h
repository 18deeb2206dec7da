#pragma once
// The application framework: owns every module and updates them, once per frame in the engine's
// framework stage, in this fixed order: event pool dispatch, procedure, asset and scene loading,
// entities, forms (then sounds, object pools and the settings flush).

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class ContentRoot;
class Engine;
class SceneLoader;
class World;
}  // namespace engine

namespace framework {

class ConfigManager;
class DataTableManager;
class EntityManager;
class EventPool;
class FormManager;
class GameSpeed;
class Localization;
class ObjectPoolManager;
class ProcedureManager;
class ResourceManager;
class SceneManager;
class SettingsStore;
class SoundBackend;
class SoundManager;
class UiTextLabels;

struct FrameworkContext {
    engine::World& world;
    const engine::ContentRoot& content;
    engine::SceneLoader& loader;
    /// The folder of the settings file.
    std::filesystem::path saveDirectory;
    /// The audio module; null gives a silent one.
    SoundBackend* sound = nullptr;
};

class Framework {
public:
    static constexpr const char* kGroupsPath = "Assets/GameMain/Configs/Groups.json";

    explicit Framework(const FrameworkContext& context);
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    EventPool& events() { return *events_; }
    ProcedureManager& procedures() { return *procedures_; }
    DataTableManager& dataTables() { return *dataTables_; }
    ConfigManager& config() { return *config_; }
    SettingsStore& settings() { return *settings_; }
    Localization& localization() { return *localization_; }
    ObjectPoolManager& objectPools() { return *objectPools_; }
    ResourceManager& resources() { return *resources_; }
    SceneManager& scenes() { return *scenes_; }
    EntityManager& entities() { return *entities_; }
    FormManager& forms() { return *forms_; }
    SoundManager& sound() { return *sound_; }
    GameSpeed& gameSpeed() { return *gameSpeed_; }

    /// Adds the entity, form and sound groups of a groups file (JSON, see docs/framework.md).
    /// All or nothing: false (logged with file and JSON path) when any part is bad.
    bool LoadGroups(std::string_view path = kGroupsPath);

    /// Runs Update() in the engine's framework stage.
    void HookInto(engine::Engine& engine);
    /// One frame with the engine's frame times.
    void Update();
    void Update(float elapseSeconds, float realElapseSeconds);
    /// Leaves the current procedure, closes forms, hides entities, stops sounds, saves settings.
    void Shutdown();

private:
    std::unique_ptr<SoundBackend> ownSound_;
    std::unique_ptr<UiTextLabels> labels_;
    std::unique_ptr<EventPool> events_;
    std::unique_ptr<ProcedureManager> procedures_;
    std::unique_ptr<DataTableManager> dataTables_;
    std::unique_ptr<ConfigManager> config_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<ObjectPoolManager> objectPools_;
    std::unique_ptr<ResourceManager> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<EntityManager> entities_;
    std::unique_ptr<FormManager> forms_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<GameSpeed> gameSpeed_;
    bool shutDown_ = false;
};

}  // namespace framework
