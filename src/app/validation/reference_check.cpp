#include <fmt/format.h>

#include <initializer_list>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/validation/content_checks.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "framework/form_logic.h"
#include "game/data/content_names.h"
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
#include "game/ui/common_button.h"
#include "game/ui/ui_form_id.h"

namespace app::validation {
namespace {

using namespace ZorSpace;
namespace names = ContentNames;

std::string TableFile(std::string_view table) {
    return framework::DataTableManager::TablePath(table, "txt");
}

// Reports a fault at row `id` of `table`.
void RowFault(ValidationContext& context, std::string_view table, int id, const std::string& message) {
    context.report.Fault(TableFile(table), RowPlace(context.content, table, id), message);
}

// True when `asset` names a file; a missing one is a fault of the row.
bool FileExists(ValidationContext& context, std::string_view table, int id, const std::string& asset,
                const char* kind) {
    bool exists = false;
    try {
        exists = !asset.empty() && context.content.Exists(asset);
    } catch (const engine::ContentError&) {
    }
    if (!exists)
        RowFault(context, table, id, fmt::format("the {} '{}' does not exist", kind, asset));
    return exists;
}

// An asset the file walk did not read: it must load too.
void LoadsOnce(ValidationContext& context, const std::string& asset) {
    if (!context.report.WasChecked(asset)) {
        context.report.Checked(asset);
        ScratchCopy copy(context, asset);
    }
}

template <typename Row>
void CheckRowRef(ValidationContext& context, std::string_view table, int id, std::string_view otherTable,
                 int otherId, std::string_view column, const framework::DataTable<Row>* other) {
    if (other && !other->HasDataRow(otherId))
        RowFault(context, table, id,
                 fmt::format("{} is {}: there is no such row in the {} table", column, otherId, otherTable));
}

void CheckEntities(ValidationContext& context) {
    const auto* entities = context.tables.GetDataTable<DREntity>();
    if (!entities)
        return;
    for (const DREntity* row : entities->GetAllDataRows()) {
        if (FileExists(context, "Entity", row->Id(), row->AssetName(), "prefab"))
            LoadsOnce(context, row->AssetName());
    }
    std::vector<int> shown = {names::kMonsterGroupEntity, names::kSurvivorGroupEntity, names::kSurvivorEntity,
                              names::kCorpseEntity,       names::kPlaneEntity,         names::kBulletEntity};
    shown.insert(shown.end(), names::kEffectEntities.begin(), names::kEffectEntities.end());
    for (int id : shown) {
        if (!entities->HasDataRow(id))
            context.report.Fault(TableFile("Entity"), "",
                                 fmt::format("there is no row {}: the game shows that entity type", id));
    }
}

void CheckScenes(ValidationContext& context) {
    const auto* scenes = context.tables.GetDataTable<DRScene>();
    if (!scenes)
        return;
    const auto* music = context.tables.GetDataTable<DRMusic>();
    for (const DRScene* row : scenes->GetAllDataRows()) {
        if (FileExists(context, "Scene", row->Id(), row->AssetName(), "scene"))
            LoadsOnce(context, row->AssetName());
        if (row->BackgroundMusicId() != 0)
            CheckRowRef(context, "Scene", row->Id(), "Music", row->BackgroundMusicId(), "BackgroundMusicId",
                        music);
    }
}

void CheckMonsters(ValidationContext& context) {
    const auto* monsters = context.tables.GetDataTable<DRMonster>();
    const auto* entities = context.tables.GetDataTable<DREntity>();
    if (const auto* levels = context.tables.GetDataTable<DRLevelConfig>()) {
        for (const DRLevelConfig* row : levels->GetAllDataRows()) {
            for (int i = 0; i < row->MonsterIDCount(); ++i) {
                CheckRowRef(context, "LevelConfig", row->Id(), "Monster", row->GetMonsterIDAt(i),
                            fmt::format("MonsterID{}", i + 1), monsters);
            }
        }
    }
    if (const auto* guns = context.tables.GetDataTable<DRGun>()) {
        for (const DRGun* row : guns->GetAllDataRows())
            CheckRowRef(context, "Gun", row->Id(), "Entity", row->Id(), "the gun's entity type", entities);
    }
    if (monsters) {
        for (const DRMonster* row : monsters->GetAllDataRows())
            CheckRowRef(context, "Monster", row->Id(), "Entity", row->EntityUID(), "EntityUID", entities);
    }
    if (const auto* rades = context.tables.GetDataTable<DRLevelRade>()) {
        for (const DRLevelRade* row : rades->GetAllDataRows()) {
            for (int i = 0; i < row->RadeIdCount(); ++i) {
                if (row->GetRadeIdAt(i) != 0)
                    CheckRowRef(context, "LevelRade", row->Id(), "Entity", row->GetRadeIdAt(i),
                                fmt::format("RadeId{}", i + 1), entities);
            }
        }
    }
}

std::set<std::string> UiGroups(ValidationContext& context) {
    std::set<std::string> groups;
    const std::string file = "Assets/GameMain/Configs/Groups.json";
    try {
        const nlohmann::json doc = nlohmann::json::parse(context.content.ReadText(file));
        for (const nlohmann::json& group : doc.at("uiGroups"))
            groups.insert(group.at("name").get<std::string>());
    } catch (const std::exception& e) {
        context.report.Fault(file, "", fmt::format("the UI groups do not read: {}", e.what()));
    }
    return groups;
}

void CheckForms(ValidationContext& context) {
    const auto* forms = context.tables.GetDataTable<DRUIForm>();
    if (!forms)
        return;
    const std::set<std::string> groups = UiGroups(context);
    const auto* uiSounds = context.tables.GetDataTable<DRUISound>();
    for (const DRUIForm* row : forms->GetAllDataRows()) {
        if (!groups.empty() && !groups.count(row->UIGroupName()))
            RowFault(context, "UIForm", row->Id(),
                     fmt::format("UIGroupName '{}' is not a UI group of Groups.json", row->UIGroupName()));
        if (!FileExists(context, "UIForm", row->Id(), row->AssetName(), "form"))
            continue;
        context.report.Checked(row->AssetName());
        ScratchCopy copy(context, row->AssetName());
        if (!copy.root())
            continue;
        if (!copy.root()->GetComponent<framework::FormLogic>())
            context.report.Fault(row->AssetName(), copy.root()->name(),
                                 "the form's root has no form logic component (the form cannot open)");
        for (const CommonButton* button : copy.root()->GetComponentsInChildren<CommonButton>(true)) {
            if (button->ClickSound > 0 && uiSounds && !uiSounds->HasDataRow(button->ClickSound))
                context.report.Fault(
                    row->AssetName(), NodePath(button->transform()),
                    fmt::format("clickSound is {}: there is no such row in the UISound table",
                                button->ClickSound));
        }
    }
    for (UIFormId id : {UIFormId::HomeForm, UIFormId::GameForm, UIFormId::SuccessForm, UIFormId::FailForm}) {
        if (!forms->HasDataRow(static_cast<int>(id)))
            context.report.Fault(
                TableFile("UIForm"), "",
                fmt::format("there is no row {}: the game opens that form", static_cast<int>(id)));
    }
}

template <typename Row>
void CheckAudio(ValidationContext& context, std::string_view table, const char* kind,
                std::initializer_list<int> played) {
    const auto* rows = context.tables.GetDataTable<Row>();
    if (!rows)
        return;
    for (int id : played) {
        if (!rows->HasDataRow(id))
            context.report.Fault(TableFile(table), "",
                                 fmt::format("there is no row {}: the game plays it", id));
    }
    for (const Row* row : rows->GetAllDataRows()) {
        if (!FileExists(context, table, row->Id(), row->AssetName(), kind))
            continue;
        try {
            context.content.ResolveFile(row->AssetName());
        } catch (const engine::ContentError& e) {
            RowFault(context, table, row->Id(), e.what());
        }
    }
}

void CheckLevelRows(ValidationContext& context) {
    if (!context.maxLevel)
        return;
    const auto* configs = context.tables.GetDataTable<DRLevelConfig>();
    const auto* rades = context.tables.GetDataTable<DRLevelRade>();
    const auto* scenes = context.tables.GetDataTable<DRScene>();
    for (int level = 1; level <= *context.maxLevel; ++level) {
        auto missing = [&](std::string_view table, bool has) {
            if (!has)
                context.report.Fault(TableFile(table), "",
                                     fmt::format("there is no row for level {} (MaxLevelCount is {})", level,
                                                 *context.maxLevel));
        };
        if (configs)
            missing("LevelConfig", configs->HasDataRow(level));
        if (rades)
            missing("LevelRade", rades->HasDataRow(level));
        if (scenes)
            missing("Scene", scenes->HasDataRow(level));
    }
}

}  // namespace

void CheckReferences(ValidationContext& context) {
    CheckEntities(context);
    CheckScenes(context);
    CheckMonsters(context);
    CheckForms(context);
    CheckAudio<DRSound>(context, "Sound", "sound", {names::kBodyHitSound, names::kGunFireSound});
    CheckAudio<DRUISound>(context, "UISound", "UI sound", {});
    CheckAudio<DRMusic>(context, "Music", "music", {names::kHelicopterMusic});
    CheckLevelRows(context);
}

}  // namespace app::validation
