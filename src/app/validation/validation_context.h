#pragma once
// What the content checks share: the content, a world and loader to load files into, the fault
// report, and the game's tables and configuration as the game loads them.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/validation/fault_report.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"

namespace engine {
class ContentRoot;
class SceneLoader;
class Transform;
class World;
}  // namespace engine

namespace app::validation {

struct ValidationContext {
    ValidationContext(const engine::ContentRoot& root, engine::World& scratch, engine::SceneLoader& files,
                      FaultReport& faults)
        : content(root), world(scratch), loader(files), report(faults), tables(root), config(root) {}

    const engine::ContentRoot& content;
    engine::World& world;
    engine::SceneLoader& loader;
    FaultReport& report;
    /// The tables that loaded (a table that did not is missing here and was reported).
    framework::DataTableManager tables;
    framework::ConfigManager config;
    bool configLoaded = false;
    /// "MaxLevelCount" when it reads as a level count.
    std::optional<int> maxLevel;
    /// How many monsters each checked level scene shows (the first one and one per monster trigger).
    struct LevelShows {
        int level;
        std::string scene;
        int monsters;
    };
    std::vector<LevelShows> levelShows;
    /// The files whose load log was reported (the first load of each file reports it).
    std::set<std::string> loadLogged;
};

/// Reports what the game logged while `file` loaded (components that wake and miss something), as
/// faults of that file, the first time the file loads; later loads log the same and are skipped.
void ReportLoadLog(ValidationContext& context, const std::string& file,
                   const std::vector<std::string>& logged);

/// "row ID (line N)" for the data line of `table` whose id is `id`, or "row ID" when no line is found.
std::string RowPlace(const engine::ContentRoot& content, std::string_view table, int id);
/// "line N" of the "Key = Value" line of `key` in `file`, or "" when there is none.
std::string KeyLine(const engine::ContentRoot& content, std::string_view file, std::string_view key);
/// The path of names from the root of its file down to `node` ("Plane/Desk/Gun1").
std::string NodePath(const engine::Transform& node);

}  // namespace app::validation
