#pragma once
// The game's registry of framework modules and game components, reached from everywhere as
// GameEntry::Entity, GameEntry::User and so on. The app fills it at start-up; a member stays null
// until its module exists.

namespace framework {
class ConfigManager;
class DataTableManager;
class EntityManager;
class EventPool;
class FormManager;
class Framework;
class GameSpeed;
class Localization;
class ObjectPoolManager;
class ProcedureManager;
class ResourceManager;
class SceneManager;
class SettingsStore;
class SoundManager;
}  // namespace framework

namespace engine {
class Engine;
class SceneLoader;
}  // namespace engine

namespace ZorSpace {

class ComboComponent;
class HPBarComponent;
class LevelBarComponent;
class UserComponent;
class ZorGameAnalytics;
class FaceBookComponent;
class NativeComponent;

struct GameEntry {
    // Framework modules.
    static inline framework::GameSpeed* Base = nullptr;  // the framework's base: game speed
    static inline framework::ConfigManager* Config = nullptr;
    static inline framework::DataTableManager* DataTable = nullptr;
    static inline framework::EntityManager* Entity = nullptr;
    static inline framework::EventPool* Event = nullptr;
    static inline framework::Localization* Localization = nullptr;
    static inline framework::ObjectPoolManager* ObjectPool = nullptr;
    static inline framework::ProcedureManager* Procedure = nullptr;
    static inline framework::ResourceManager* Resource = nullptr;
    static inline framework::SceneManager* Scene = nullptr;
    static inline framework::SettingsStore* Setting = nullptr;
    static inline framework::SoundManager* Sound = nullptr;
    static inline framework::FormManager* UI = nullptr;

    // The game's own components.
    static inline UserComponent* User = nullptr;
    static inline ZorGameAnalytics* GameAnalytics = nullptr;
    static inline FaceBookComponent* FaceBook = nullptr;
    static inline NativeComponent* Native = nullptr;
    /// Floating damage numbers, aim markers and hit-point bars; each sets itself here when its object
    /// wakes.
    static inline ComboComponent* Combo = nullptr;
    static inline LevelBarComponent* LevelBar = nullptr;
    static inline HPBarComponent* HPBar = nullptr;

    /// Points the framework members at the modules of `fw`.
    static void Bind(framework::Framework& fw);
    /// Clears every member (the run is over, or a test is done).
    static void Clear();
};

}  // namespace ZorSpace
