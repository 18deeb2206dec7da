#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/validation/content_checks.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/data/content_names.h"
#include "game/data/dr_level_config.h"
#include "game/data/dr_scene.h"
#include "game/monsters/end_component.h"
#include "game/monsters/show_monster.h"
#include "libs/spline/spline.h"

namespace app::validation {
namespace {

namespace names = ZorSpace::ContentNames;

// The game finds these among the active objects of the loaded scenes, first match first.
void CheckNamedNodes(ValidationContext& context, const std::string& scene) {
    for (std::string_view name : {names::kBuilding, names::kNpcSurviveNode, names::kEnv}) {
        if (!context.world.Find(name))
            context.report.Fault(scene, name, "no active node of that name: the level needs it");
    }
    engine::GameObject* births = context.world.Find(names::kBossBirthplace);
    if (!births)
        context.report.Fault(scene, names::kBossBirthplace,
                             "no active node of that name: the monsters are born at its children");
    else if (births->transform().childCount() == 0)
        context.report.Fault(scene, NodePath(births->transform()),
                             "no children: the monsters are born at them");
    for (std::string_view name : {names::kNpcPath, names::kPanelPath}) {
        engine::GameObject* path = context.world.Find(name);
        if (!path)
            context.report.Fault(scene, name, "no active node of that name: the level needs its spline");
        else if (!path->GetComponentInChildren<spline::Spline>())
            context.report.Fault(scene, NodePath(path->transform()), "no Spline on the node or below it");
    }
}

// Monster triggers are named by the level's monster number, and each monster of the level row but the
// first (which the opening shows) needs one; returns how many triggers there are.
int CheckTriggers(ValidationContext& context, int level, const std::string& scene, const ScratchCopy& copy) {
    int triggers = 0, ends = 0;
    std::set<int> shown;
    std::string triggerParent;
    for (engine::GameObject* root : copy.roots()) {
        for (ZorSpace::ShowMonster* trigger : root->GetComponentsInChildren<ZorSpace::ShowMonster>(true)) {
            ++triggers;
            const std::string& name = trigger->gameObject()->name();
            int number = -1;
            auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
            if (ec != std::errc() || end != name.data() + name.size() || number < 0 ||
                number >= names::kMonsterNumbers) {
                context.report.Fault(scene, NodePath(trigger->transform()),
                                     fmt::format("a monster trigger is named by its monster number, 0 to {}",
                                                 names::kMonsterNumbers - 1));
            } else {
                shown.insert(number);
            }
            if (triggerParent.empty() && trigger->transform().parent())
                triggerParent = NodePath(*trigger->transform().parent()) + "/";
        }
        for (ZorSpace::EndComponent* end : root->GetComponentsInChildren<ZorSpace::EndComponent>(true)) {
            ++ends;
            if (end->transform().childCount() < names::kEndChildren)
                context.report.Fault(
                    scene, NodePath(end->transform()),
                    fmt::format("the end trigger has {} children: its smoke effects are children "
                                "1 and 2",
                                end->transform().childCount()));
        }
    }
    if (ends == 0)
        context.report.Fault(scene, "", "no EndComponent: the level cannot be won");
    const auto* levels = context.tables.GetDataTable<ZorSpace::DRLevelConfig>();
    const ZorSpace::DRLevelConfig* row = levels ? levels->GetDataRow(level) : nullptr;
    for (int n = 1; row && n < row->MonsterIDCount(); ++n) {
        if (!shown.count(n))
            context.report.Fault(
                scene, fmt::format("{}{}", triggerParent, n),
                fmt::format("no ShowMonster trigger of that name: MonsterID{} of level {} is set, "
                            "but no trigger shows monster {}",
                            n + 1, level, n));
    }
    return triggers;
}

}  // namespace

void CheckLevelScenes(ValidationContext& context) {
    const auto* scenes = context.tables.GetDataTable<ZorSpace::DRScene>();
    if (!scenes)
        return;
    for (const ZorSpace::DRScene* row : scenes->GetAllDataRows()) {
        if (context.maxLevel && row->Id() > *context.maxLevel)
            continue;
        const std::string& scene = row->AssetName();
        if (!context.report.WasChecked(scene) || context.report.LoadFailed(scene))
            continue;  // missing or not loading: reported with the row or the file
        try {
            const nlohmann::json& doc = context.loader.Document(scene);
            if (!doc.is_object() || !doc.contains("roots"))
                continue;  // reported by the file walk as no scene
        } catch (const engine::ContentError&) {
            continue;  // reported with the file
        }
        ScratchCopy copy(context, scene);
        if (!copy.loaded())
            continue;
        CheckNamedNodes(context, scene);
        const int triggers = CheckTriggers(context, row->Id(), scene, copy);
        context.levelShows.push_back({row->Id(), scene, triggers + 1});
    }
}

}  // namespace app::validation
