#pragma once
// The content checks, one per kind of content. Each reports its faults to the context's report and
// goes on; later checks use what earlier ones loaded (the tables, the configuration).

namespace app::validation {

struct ValidationContext;

/// Every scene, prefab and form file loads, scene files are scenes, and the layer and trigger rules
/// the game's physics relies on hold.
void CheckFiles(ValidationContext& context);
/// The configuration loads, and every key the game reads has a value of its type and range.
void CheckConfig(ValidationContext& context);
/// Every data table loads as the game loads it, into the context's tables.
void LoadTables(ValidationContext& context);
/// Every row's references (files, other rows), the ids the code uses, and a row per level.
void CheckReferences(ValidationContext& context);
/// The start scene has the nodes the game and its camera look up.
void CheckStartScene(ValidationContext& context);
/// Every level scene has the nodes the game looks up, and its monster triggers are monster numbers.
void CheckLevelScenes(ValidationContext& context);
/// The prefabs the game shows have the nodes and animator states it looks up.
void CheckPrefabs(ValidationContext& context);
/// The forms the game opens have the nodes their form logics look up, with the components they use.
void CheckFormNodes(ValidationContext& context);
/// Every shipped language's dictionary loads and has every key the forms and the code use.
void CheckDictionaries(ValidationContext& context);

}  // namespace app::validation
