/*
 * Carries the program from its launch to the game's main procedure through three procedures, each
 * of which hands over with ChangeProcedure from its own OnUpdate. The launch procedure copies the
 * stored language and sound settings into the live components, and the splash procedure passes
 * straight on. The preload procedure runs its loads one after another inside OnEnter, through
 * Load, which records failures in the object. Its OnUpdate then either goes on to the main
 * procedure or stays where it is. The language set at launch matters only later, when preload
 * checks that it has a dictionary and loads it.
 */
#include "app/startup_procedures.h"

#include "engine/core/content_root.h"
#include "engine/ui/font.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"
#include "framework/localization.h"
#include "framework/log.h"
#include "framework/procedure_manager.h"
#include "framework/settings_store.h"
#include "framework/sound_manager.h"
#include "game/data/dr_entity.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_level_config.h"
#include "game/data/dr_level_rade.h"
#include "game/data/dr_monster.h"
#include "game/data/dr_music.h"
#include "game/data/dr_scene.h"
#include "game/data/dr_sound.h"
#include "game/data/dr_ui_form.h"
#include "game/data/dr_ui_sound.h"
#include "game/data/user_component.h"
#include "game/flow/procedure_main.h"
#include "game/game_entry.h"

namespace app {

using ZorSpace::GameEntry;

namespace {

/// True when `language` names a folder of the content's dictionaries that holds `dictionary`.
bool HasDictionary(std::string_view language, std::string_view dictionary) {
    // A language is one folder name; anything else cannot name a dictionary.
    if (language.empty() || language == "." || language == ".." ||
        language.find_first_of("/\\") != std::string_view::npos) {
        return false;
    }
    // A content error during the lookup counts as "no dictionary", so the caller falls back to the
    // default language instead of letting the exception through.
    try {
        return engine::ContentRoot::Current().Exists(
            framework::Localization::DictionaryPath(language, dictionary, "txt"));
    } catch (const engine::ContentError&) {
        return false;
    }
}

}  // namespace

void KeepALanguageWithDictionary(framework::Localization& localization, std::string_view dictionary) {
    const std::string language = localization.Language();
    // The default language is accepted without a lookup, because there is nothing further to fall
    // back on. If its dictionary is missing, that shows when the caller loads it.
    if (language == framework::Localization::kDefaultLanguage || HasDictionary(language, dictionary))
        return;
    framework::Log::Warning(
        "There is no dictionary '{}' for the language '{}': the language '{}' is used instead.", dictionary,
        language, framework::Localization::kDefaultLanguage);
    localization.SetLanguage(framework::Localization::kDefaultLanguage);
}

void ProcedureLaunch::OnEnter(framework::ProcedureManager& owner) {
    ProcedureBase::OnEnter(owner);
    // Each component may be absent. Without a settings store nothing is restored, and the language
    // and the sound groups keep the values they already have.
    if (framework::SettingsStore* settings = GameEntry::Setting) {
        if (GameEntry::Localization) {
            // The current language is the fallback value, so a setting that was never stored
            // changes nothing. An empty stored value is skipped below for the same effect.
            std::string language =
                settings->GetString("Setting.Language", GameEntry::Localization->Language());
            if (!language.empty())
                GameEntry::Localization->SetLanguage(language);
        }
        if (framework::SoundManager* sound = GameEntry::Sound) {
            // The setting keys are built from the group's name: "Music" gives "Setting.MusicMuted"
            // and "Setting.MusicVolume". Renaming a group here would therefore lose touch with the
            // values stored under the old name.
            for (const char* group : {"Music", "Sound", "UISound"}) {
                std::string key = std::string("Setting.") + group;
                if (!sound->HasSoundGroup(group))
                    continue;
                // A group with no stored values starts unmuted at volume 1.0.
                sound->SetGroupMute(group, settings->GetBool(key + "Muted", false));
                sound->SetGroupVolume(group, settings->GetFloat(key + "Volume", 1.0f));
            }
        }
    }
}

void ProcedureLaunch::OnUpdate(framework::ProcedureManager& owner, float elapseSeconds,
                               float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    owner.ChangeProcedure<ProcedureSplash>();
}

void ProcedureSplash::OnUpdate(framework::ProcedureManager& owner, float elapseSeconds,
                               float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // Content is read in place, so there are no packages to initialise first.
    owner.ChangeProcedure<ProcedurePreload>();
}

// Runs one loading step on the spot and treats a false result and a standard exception alike as a
// failure. It does not rethrow, so the steps after a failed one still run and log their own
// errors.
void ProcedurePreload::Load(std::string what, const std::function<bool()>& load) {
    ++pending_;
    bool ok = false;
    std::string why;
    try {
        ok = load();
    } catch (const std::exception& e) {
        framework::Log::Error("Preload of {} failed: {}", what, e.what());
        why = e.what();
    }
    if (!ok) {
        // Nothing sets this back to false, so one failed step keeps OnUpdate from ever reaching
        // the main procedure.
        failed_ = true;
        // Only the first failure is kept for Failure(). A false result for the Gun table gives
        // "cannot load the data table 'Gun'"; an exception adds a colon and its message.
        if (failure_.empty())
            failure_ = "cannot load " + what + (why.empty() ? "" : ": " + why);
    }
    --pending_;
}

void ProcedurePreload::OnEnter(framework::ProcedureManager& owner) {
    ProcedureBase::OnEnter(owner);
    // The value ReadMaxLevel returns is not used: it can fail this step only by throwing, which
    // Load turns into a failure.
    Load("the configuration 'DefaultConfig'", [] {
        if (!GameEntry::Config->LoadConfig("DefaultConfig"))
            return false;
        // Read again when the progress store starts; checked here so that a bad value stops the start.
        ZorSpace::UserComponent::ReadMaxLevel(*GameEntry::Config);
        return true;
    });
    // Config, DataTable and Localization are dereferenced without a check, so these components
    // must exist before this procedure is entered.
    framework::DataTableManager& tables = *GameEntry::DataTable;
    Load("the data table 'Entity'", [&] { return tables.LoadDataTable<ZorSpace::DREntity>("Entity"); });
    Load("the data table 'Gun'", [&] { return tables.LoadDataTable<ZorSpace::DRGun>("Gun"); });
    Load("the data table 'LevelConfig'",
         [&] { return tables.LoadDataTable<ZorSpace::DRLevelConfig>("LevelConfig"); });
    Load("the data table 'LevelRade'",
         [&] { return tables.LoadDataTable<ZorSpace::DRLevelRade>("LevelRade"); });
    Load("the data table 'Monster'", [&] { return tables.LoadDataTable<ZorSpace::DRMonster>("Monster"); });
    Load("the data table 'Music'", [&] { return tables.LoadDataTable<ZorSpace::DRMusic>("Music"); });
    Load("the data table 'Scene'", [&] { return tables.LoadDataTable<ZorSpace::DRScene>("Scene"); });
    Load("the data table 'Sound'", [&] { return tables.LoadDataTable<ZorSpace::DRSound>("Sound"); });
    Load("the data table 'UIForm'", [&] { return tables.LoadDataTable<ZorSpace::DRUIForm>("UIForm"); });
    Load("the data table 'UISound'", [&] { return tables.LoadDataTable<ZorSpace::DRUISound>("UISound"); });
    // The language has to be settled before LoadDictionary runs, since the dictionary is loaded
    // for the language in force at that moment.
    Load("the dictionary 'Default'", [] {
        KeepALanguageWithDictionary(*GameEntry::Localization, "Default");
        return GameEntry::Localization->LoadDictionary("Default");
    });
    // The asset name serves only the failure message here; the font itself comes from Font::Get,
    // and a null result is the failure.
    Load(std::string("the font '") + kFontAsset + "'", [] { return engine::Font::Get() != nullptr; });
}

void ProcedurePreload::OnUpdate(framework::ProcedureManager& owner, float elapseSeconds,
                                float realElapseSeconds) {
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    // After a failure this returns on every update, so the procedure stays current and Failed()
    // and Failure() can be read from it.
    if (failed_ || pending_ > 0)
        return;
    owner.ChangeProcedure<ZorSpace::ProcedureMain>();
}

}  // namespace app
