/*
 * Loads ten data tables into the shared context and turns a failed load into a single fault of
 * that table's file. LoadTables calls Load once per table; Load marks the file as checked,
 * collects the log during the load and passes the messages on if the load fails. ReportFailedLoad
 * then splits them into a place and a detail text. Tables that load stay in context.tables.
 */
#include <string>

#include "app/validation/content_checks.h"
#include "app/validation/log_collector.h"
#include "app/validation/validation_context.h"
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

namespace app::validation {
namespace {

// The row parser's own words, without the framework's wrapping.
std::string RowFault(const std::string& message) {
    const std::string prefix = "Can not parse data table string with exception '";
    // The two characters that close the wrapping are cut as well: the prefix followed by "bad
    // id'." gives "bad id". The size test keeps the subtraction from wrapping below zero on a
    // shorter message.
    if (message.rfind(prefix, 0) == 0 && message.size() > prefix.size() + 2)
        return message.substr(prefix.size(), message.size() - prefix.size() - 2);
    if (message.rfind("Can not parse data row string", 0) == 0)
        return "the row does not read as a row of this table (a column is missing or does not parse)";
    return message;
}

// The framework logs a failed load as "... is not loaded: FILE line N." after the row's own fault;
// the fault line names the file once and the line as its place.
void ReportFailedLoad(ValidationContext& context, const std::string& file,
                      const std::vector<std::string>& messages) {
    std::string place, details;
    for (const std::string& message : messages) {
        const std::size_t at = message.find(file + " line ");
        if (at != std::string::npos) {
            std::string rest = message.substr(at + file.size() + 1);
            const std::size_t end = rest.find_first_of(".:");
            place = rest.substr(0, end);
            if (end != std::string::npos && rest[end] == ':')
                details += (details.empty() ? "" : " ") + rest.substr(end + 2);
            continue;
        }
        details += (details.empty() ? "" : " ") + RowFault(message);
    }
    context.report.Fault(file, place, details.empty() ? "the table does not load" : details);
}

template <typename Row>
void Load(ValidationContext& context, const char* name) {
    const std::string file = framework::DataTableManager::TablePath(name, "txt");
    context.report.Checked(file);
    bool ok = false;
    LogCollector log;
    ok = context.tables.LoadDataTable<Row>(name);
    if (!ok)
        ReportFailedLoad(context, file, log.messages());
}

}  // namespace

void LoadTables(ValidationContext& context) {
    using namespace ZorSpace;
    Load<DREntity>(context, "Entity");
    Load<DRGun>(context, "Gun");
    Load<DRLevelConfig>(context, "LevelConfig");
    Load<DRLevelRade>(context, "LevelRade");
    Load<DRMonster>(context, "Monster");
    Load<DRMusic>(context, "Music");
    Load<DRScene>(context, "Scene");
    Load<DRSound>(context, "Sound");
    Load<DRUIForm>(context, "UIForm");
    Load<DRUISound>(context, "UISound");
}

}  // namespace app::validation
