/*
 * Checks the game's configuration in three stages: it loads DefaultConfig into the context, tests
 * each key against a table of rules, and looks the gun's id up in the data tables. Values are read
 * as raw text and parsed here, so a bad one becomes a fault that quotes it. The data tables should
 * be loaded beforehand, because a table that is not there is passed over without a fault. The
 * context keeps configLoaded and maxLevel for other checks.
 */
#include <fmt/format.h>

#include <optional>
#include <string>

#include "app/validation/content_checks.h"
#include "app/validation/log_collector.h"
#include "app/validation/validation_context.h"
#include "framework/text_parse.h"
#include "game/data/content_names.h"
#include "game/data/dr_entity.h"
#include "game/data/dr_gun.h"

namespace app::validation {
namespace {

namespace names = ZorSpace::ContentNames;

enum class Kind { Whole, Bool };

// A key the game reads: its kind and, for a whole number, the least value that makes sense. Every
// key must be given: the game warns when one it reads with a fallback is missing.
struct KeyRule {
    std::string_view key;
    Kind kind;
    // Not looked at for a Bool key.
    int least;
    const char* what;
};

// A new row here is enough to have a key checked for presence, type and least value.
constexpr KeyRule kKeys[] = {
    {names::kMaxLevelCount, Kind::Whole, 1, "the number of levels"},
    {names::kGunnerId, Kind::Whole, 1, "the gun's entity type and Gun row"},
    {names::kNpcStart, Kind::Whole, 0, "the survivors at the start of a level"},
    {names::kShowBullet, Kind::Bool, 0, "whether the gun fires visible bullets"},
    {names::kSpeedFirePoint, Kind::Whole, 1, "the fire count of one extra muzzle"},
};

}  // namespace

void CheckConfig(ValidationContext& context) {
    const std::string file = framework::ConfigManager::ConfigPath("DefaultConfig");
    context.report.Checked(file);
    {
        // The collector lives only as long as the load, so the last message it holds belongs to
        // this file and can serve as the fault's text.
        LogCollector log;
        context.configLoaded = context.config.LoadConfig("DefaultConfig");
        if (!context.configLoaded) {
            std::string text =
                log.messages().empty() ? "the configuration does not load" : log.messages().back();
            context.report.Fault(file, "", text);
            // Stopping here avoids a "missing" fault for each key of a file that never loaded.
            return;
        }
    }
    for (const KeyRule& rule : kKeys) {
        const std::string key(rule.key);
        if (!context.config.HasConfig(key)) {
            context.report.Fault(file, "", fmt::format("'{}' is missing: the game reads {}", key, rule.what));
            continue;
        }
        const std::string place = KeyLine(context.content, file, key);
        const std::string raw = context.config.GetString(key);
        if (rule.kind == Kind::Bool) {
            if (!framework::ParseBool(raw))
                context.report.Fault(
                    file, place,
                    fmt::format("'{}' is '{}': expected true or false ({})", key, raw, rule.what));
            continue;
        }
        std::optional<std::int32_t> value = framework::ParseInt32(raw);
        // With a least value of 1, "0" parses but is still a fault; with a least value of 0 it
        // passes.
        if (!value || *value < rule.least) {
            context.report.Fault(file, place,
                                 fmt::format("'{}' is '{}': expected a whole number of at least {} ({})", key,
                                             raw, rule.least, rule.what));
            continue;
        }
        // Set only from a value that passed its rule; otherwise maxLevel keeps what it held
        // before.
        if (rule.key == names::kMaxLevelCount)
            context.maxLevel = *value;
    }
    if (!context.config.HasConfig(std::string(names::kGunnerId)))
        return;
    std::optional<std::int32_t> gun =
        framework::ParseInt32(context.config.GetString(std::string(names::kGunnerId)));
    // Text that is no number was reported in the loop above. A number below the least value was
    // reported too, but is still looked up in the tables here.
    if (!gun)
        return;
    const std::string place = KeyLine(context.content, file, names::kGunnerId);
    const auto* guns = context.tables.GetDataTable<ZorSpace::DRGun>();
    if (guns && !guns->HasDataRow(*gun))
        context.report.Fault(
            file, place,
            fmt::format("'{}' is {}: there is no such row in the Gun table", names::kGunnerId, *gun));
    // The same id must name a row in both tables, so one wrong id can give two faults.
    const auto* entities = context.tables.GetDataTable<ZorSpace::DREntity>();
    if (entities && !entities->HasDataRow(*gun))
        context.report.Fault(
            file, place,
            fmt::format("'{}' is {}: there is no such row in the Entity table", names::kGunnerId, *gun));
}

}  // namespace app::validation
