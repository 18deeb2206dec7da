/*
 * Builds the framework's managers, updates them once per frame in a fixed order and shuts them
 * down in another. The constructor creates shared services such as events and resources before the
 * managers that take references to them. HookInto ties Update to an engine stage, and Shutdown,
 * which the destructor also calls, stops further updates. LoadGroups reads entity, UI and sound
 * groups from a JSON file and adds them only once the whole file has passed its checks.
 */
#include "framework/framework.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/form_manager.h"
#include "framework/game_speed.h"
#include "framework/localization.h"
#include "framework/log.h"
#include "framework/null_sound_backend.h"
#include "framework/object_pool_manager.h"
#include "framework/procedure_manager.h"
#include "framework/resource_manager.h"
#include "framework/scene_manager.h"
#include "framework/settings_store.h"
#include "framework/sound_manager.h"
#include "framework/ui_text_labels.h"

namespace framework {

Framework::Framework(const FrameworkContext& context) {
    Log::RouteToTrace();
    SoundBackend* sound = context.sound;
    // Without a backend from the caller a null one is created and owned here, so SoundManager can
    // take a reference in both cases.
    if (!sound) {
        ownSound_ = std::make_unique<NullSoundBackend>();
        sound = ownSound_.get();
    }
    events_ = std::make_unique<EventPool>();
    procedures_ = std::make_unique<ProcedureManager>();
    dataTables_ = std::make_unique<DataTableManager>(context.content);
    config_ = std::make_unique<ConfigManager>(context.content);
    settings_ = std::make_unique<SettingsStore>(context.saveDirectory);
    // What was saved on the last run is there before anything reads a setting.
    settings_->Load();
    localization_ = std::make_unique<Localization>(context.content);
    objectPools_ = std::make_unique<ObjectPoolManager>();
    resources_ = std::make_unique<ResourceManager>(context.content, context.loader);
    // Scenes, entities and forms take the event pool by reference, and entities and forms the
    // resources too, so both must exist by now.
    scenes_ = std::make_unique<SceneManager>(context.world, context.loader, *events_);
    entities_ = std::make_unique<EntityManager>(context.world, context.loader, *resources_, *events_);
    forms_ = std::make_unique<FormManager>(context.world, context.loader, *resources_, *events_,
                                           localization_.get());
    labels_ = std::make_unique<UiTextLabels>();
    // The form manager keeps only a plain pointer; labels_ stays the owner and has to be there for
    // as long as forms can be initialized.
    forms_->SetTextLabels(labels_.get());
    sound_ = std::make_unique<SoundManager>(*resources_, *sound);
    gameSpeed_ = std::make_unique<GameSpeed>();
}

Framework::~Framework() {
    Shutdown();
}

void Framework::HookInto(engine::Engine& engine) {
    // The hook captures this, so the framework must outlive the engine's calls to it.
    engine.AddHook(engine::Stage::Framework, [this] { Update(); });
}

void Framework::Update() {
    // The first value is the scaled frame time, the second the unscaled one, which the object
    // pools use.
    Update(engine::Time::deltaTime, engine::Time::unscaledDeltaTime);
}

// The order is fixed: procedures run before the managers, so a form they request is already queued
// when the form manager updates. Settings come last, so a change made by any update above is seen
// in the same frame.
void Framework::Update(float elapseSeconds, float realElapseSeconds) {
    if (shutDown_)
        return;
    events_->Update();
    procedures_->Update(elapseSeconds, realElapseSeconds);
    resources_->Update();
    scenes_->Update();
    entities_->Update(elapseSeconds, realElapseSeconds);
    forms_->Update(elapseSeconds, realElapseSeconds);
    sound_->Update();
    objectPools_->Update(realElapseSeconds);
    settings_->SaveIfDirty();
}

void Framework::Shutdown() {
    if (shutDown_)
        return;
    // Set before anything is torn down, so an Update or a second Shutdown called from a closing
    // hook returns at once.
    shutDown_ = true;
    procedures_->Shutdown();
    forms_->Shutdown();
    entities_->Shutdown();
    sound_->StopAllLoadingSounds();
    sound_->StopAllLoadedSounds();
    scenes_->Shutdown();
    objectPools_->Shutdown();
    // The last change gets one more try even while a retry pause runs: the run ends here.
    if (settings_->Dirty())
        settings_->Save();
    // The event pool goes after the scene, entity and form managers, which hold references to it.
    events_->Shutdown();
}

namespace {

// One group's settings as the groups file gives them, checked before any group is added.
struct EntityGroupSettings {
    // LoadGroups fills these structs by position, so the field order here must match its braced
    // lists.
    std::string name;
    float autoRelease, expire;
    int capacity, priority;
};
struct UIGroupSettings {
    std::string name;
    int depth;
};
struct SoundGroupSettings {
    std::string name;
    int agents;
    bool avoid, mute;
    float volume;
};

// A missing key counts as an empty list, so a file may leave out group kinds it does not use. The
// static array keeps the returned reference valid; otherwise it points into the caller's document,
// which must outlive it.
const nlohmann::json& Array(engine::FieldReader& f, std::string_view key) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!f.Has(key))
        return empty;
    const nlohmann::json& a = f.Raw(key);
    if (!a.is_array())
        f.Fail(key, "expected an array of groups");
    return a;
}

// Rejects empty and repeated names, comparing each group with those before it. For the names a, b,
// a the match is found at i = 2, j = 0. An entry without a name reads as an empty string and is
// caught here, reported by its index.
template <typename Group>
void CheckUnique(const std::vector<Group>& groups, engine::FieldReader& f, std::string_view key) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].name.empty())
            f.Fail(key, fmt::format("group {0} has no name", i));
        for (size_t j = 0; j < i; ++j) {
            if (groups[j].name == groups[i].name)
                f.Fail(key, fmt::format("the group name '{0}' is repeated", groups[i].name));
        }
    }
}

}  // namespace

// All or nothing: everything is read into local lists and checked before the first group is added.
// A repeated sound group name, for example, also keeps the file's entity and UI groups from being
// added. On failure it logs the reason and returns false.
bool Framework::LoadGroups(std::string_view path) {
    std::vector<EntityGroupSettings> entityGroups;
    std::vector<UIGroupSettings> uiGroups;
    std::vector<SoundGroupSettings> soundGroups;
    std::string file(path);
    try {
        const nlohmann::json doc = engine::ParseJsonText(engine::ContentRoot::Current().ReadText(path), path);
        if (!doc.is_object())
            throw engine::ContentError(file + ": expected an object of group lists");
        engine::FieldReader f(doc, file, "");
        const nlohmann::json& entities = Array(f, "entityGroups");
        for (size_t i = 0; i < entities.size(); ++i) {
            // The path names the entry by index, so an error in the second entity group is
            // reported under /entityGroups/1.
            engine::FieldReader g(entities[i], file, fmt::format("/entityGroups/{0}", i));
            // Keys left out take the defaults: an entry with just a name gets 60 for both times,
            // capacity 16 and priority 0.
            entityGroups.push_back({g.String("name", ""), g.Float("instanceAutoReleaseInterval", 60.0f),
                                    g.Float("instanceExpireTime", 60.0f), g.Int("instanceCapacity", 16),
                                    g.Int("priority", 0)});
            if (entityGroups.back().capacity < 0)
                g.Fail("instanceCapacity", "must not be negative");
            g.Finish();
        }
        const nlohmann::json& ui = Array(f, "uiGroups");
        for (size_t i = 0; i < ui.size(); ++i) {
            engine::FieldReader g(ui[i], file, fmt::format("/uiGroups/{0}", i));
            uiGroups.push_back({g.String("name", ""), g.Int("depth", 0)});
            g.Finish();
        }
        const nlohmann::json& sounds = Array(f, "soundGroups");
        for (size_t i = 0; i < sounds.size(); ++i) {
            engine::FieldReader g(sounds[i], file, fmt::format("/soundGroups/{0}", i));
            soundGroups.push_back({g.String("name", ""), g.Int("agents", 1),
                                   g.Bool("avoidBeingReplacedBySamePriority", false), g.Bool("mute", false),
                                   g.Float("volume", 1.0f)});
            // An agent count of 0 is refused, while an entity capacity of 0 is accepted above.
            if (soundGroups.back().agents < 1)
                g.Fail("agents", "must be at least 1");
            g.Finish();
        }
        f.Finish();
        CheckUnique(entityGroups, f, "entityGroups");
        CheckUnique(uiGroups, f, "uiGroups");
        CheckUnique(soundGroups, f, "soundGroups");
        // Names are also compared with the groups already present, so loading the same groups a
        // second time fails here and changes nothing. That is why the result of AddUIGroup can be
        // ignored below.
        for (auto& group : entityGroups) {
            if (entities_->HasEntityGroup(group.name))
                f.Fail("entityGroups", "the group '" + group.name + "' already exists");
        }
        for (auto& group : uiGroups) {
            if (forms_->HasUIGroup(group.name))
                f.Fail("uiGroups", "the group '" + group.name + "' already exists");
        }
        for (auto& group : soundGroups) {
            if (sound_->HasSoundGroup(group.name))
                f.Fail("soundGroups", "the group '" + group.name + "' already exists");
        }
    } catch (const std::exception& e) {
        // Read, parse and check errors all arrive here as exceptions, before any manager has been
        // changed.
        Log::Error("Groups are not loaded: {0}", e.what());
        return false;
    }
    // The argument order differs from the struct's: capacity comes before the expire time.
    for (auto& group : entityGroups)
        entities_->AddEntityGroup(group.name, group.autoRelease, group.capacity, group.expire,
                                  group.priority);
    for (auto& group : uiGroups)
        forms_->AddUIGroup(group.name, group.depth);
    for (auto& group : soundGroups)
        sound_->AddSoundGroup(group.name, group.agents, group.avoid, group.mute, group.volume);
    return true;
}

}  // namespace framework
