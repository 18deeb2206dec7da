#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app/validation/content_checks.h"
#include "app/validation/log_collector.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/text_parse.h"
#include "game/data/content_names.h"
#include "game/data/dr_entity.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_level_rade.h"
#include "game/data/dr_monster.h"

namespace app::validation {
namespace {

using namespace ZorSpace;
namespace names = ContentNames;

// The prefab of entity type `id`, loaded; empty when the row or its file is missing (reported with
// the table) or the file does not load (reported with the file).
struct Prefab {
    Prefab(ValidationContext& context, int id) {
        const auto* entities = context.tables.GetDataTable<DREntity>();
        const DREntity* row = entities ? entities->GetDataRow(id) : nullptr;
        if (!row || !context.report.WasChecked(row->AssetName()) ||
            context.report.LoadFailed(row->AssetName()))
            return;
        file = row->AssetName();
        copy.emplace(context, file);
    }
    engine::Transform* root() const {
        engine::GameObject* go = copy ? copy->root() : nullptr;
        return go ? &go->transform() : nullptr;
    }

    std::string file;
    std::optional<ScratchCopy> copy;
};

// The node `name` at or below `under`, as the code finds it; a fault when there is none.
engine::Transform* Need(ValidationContext& context, const Prefab& prefab, engine::Transform& under,
                        std::string_view name, std::string_view why) {
    engine::Transform* node = under.FindDeep(name);
    if (!node)
        context.report.Fault(prefab.file, NodePath(under) + "/" + std::string(name),
                             fmt::format("no such node: {}", why));
    return node;
}

// The animator on `node` has each of `states`, and playing one finds every node its clip moves.
template <typename States>
void NeedStates(ValidationContext& context, const Prefab& prefab, engine::Transform& node,
                engine::Animator* animator, const States& states) {
    if (!animator) {
        context.report.Fault(prefab.file, NodePath(node), "no Animator: the game plays its states");
        return;
    }
    const std::string at = NodePath(animator->transform());
    for (std::string_view state : states) {
        if (!animator->HasState(state)) {
            context.report.Fault(prefab.file, at, fmt::format("the Animator has no state '{}'", state));
            continue;
        }
        LogCollector log;
        animator->Play(state);
        for (const std::string& message : log.messages())
            context.report.Fault(prefab.file, at, message);
    }
}

void CheckPlane(ValidationContext& context) {
    Prefab plane(context, names::kPlaneEntity);
    engine::Transform* root = plane.root();
    if (!root)
        return;
    for (std::string_view name : {names::kTopPropeller, names::kTailPropeller, names::kGunner})
        Need(context, plane, *root, name, "a part of the helicopter the game moves");
    engine::Transform* desk = Need(context, plane, *root, names::kDesk, "the weapon desk");
    if (!desk)
        return;
    for (std::string_view name : names::kDeskParts)
        Need(context, plane, *desk, name, "a part of the weapon desk");
    engine::Transform* slots = desk->FindDeep(names::kDeskPoint);
    const auto* rades = context.tables.GetDataTable<DRLevelRade>();
    if (!slots || !rades)
        return;
    for (const DRLevelRade* row : rades->GetAllDataRows()) {
        for (int i = 0; i < row->RadeIdCount(); ++i) {
            if (row->GetRadeIdAt(i) != 0 && i >= slots->childCount())
                context.report.Fault(plane.file, NodePath(*slots),
                                     fmt::format("{} slots, but level {} puts a box in slot {} (RadeId{})",
                                                 slots->childCount(), row->Id(), i + 1, i + 1));
        }
    }
}

void CheckGuns(ValidationContext& context) {
    const auto* guns = context.tables.GetDataTable<DRGun>();
    if (!guns)
        return;
    for (const DRGun* row : guns->GetAllDataRows()) {
        Prefab gun(context, row->Id());
        engine::Transform* root = gun.root();
        if (!root)
            continue;
        for (std::string_view name : names::kGunParts)
            Need(context, gun, *root, name, "a part of the gun the game moves or shows");
        for (int n = 1; n <= names::kGunFirePoints; ++n)
            Need(context, gun, *root, fmt::format("{}{}", names::kGunFirePrefix, n), "a muzzle of the gun");
        if (engine::Transform* anim = root->FindDeep(names::kGunAnim))
            NeedStates(context, gun, *anim, anim->gameObject().GetComponent<engine::Animator>(),
                       std::array{names::kGunSpinState});
    }
}

void CheckMonsters(ValidationContext& context) {
    const auto* monsters = context.tables.GetDataTable<DRMonster>();
    if (!monsters)
        return;
    std::set<int> seen;
    for (const DRMonster* row : monsters->GetAllDataRows()) {
        if (!seen.insert(row->EntityUID()).second)
            continue;
        Prefab monster(context, row->EntityUID());
        engine::Transform* root = monster.root();
        if (!root)
            continue;
        Need(context, monster, *root, names::kMonsterSlamPoint, "where the monster's slam lands");
        NeedStates(context, monster, *root, root->gameObject().GetComponentInChildren<engine::Animator>(true),
                   names::kMonsterStates);
    }
}

void CheckGroups(ValidationContext& context) {
    {
        Prefab group(context, names::kMonsterGroupEntity);
        engine::Transform* root = group.root();
        engine::Transform* places =
            root ? Need(context, group, *root, names::kMonsterPlaces, "the places of the monsters") : nullptr;
        for (const auto& shows : places ? context.levelShows : std::vector<ValidationContext::LevelShows>{}) {
            if (shows.monsters > places->childCount())
                context.report.Fault(
                    group.file, NodePath(*places),
                    fmt::format("{} places, but level {} ({}) shows {} monsters", places->childCount(),
                                shows.level, shows.scene, shows.monsters));
        }
    }
    Prefab survivors(context, names::kSurvivorGroupEntity);
    engine::Transform* root = survivors.root();
    const std::string key(names::kNpcStart);
    if (!root || !context.configLoaded || !context.config.HasConfig(key))
        return;
    std::optional<std::int32_t> start = framework::ParseInt32(context.config.GetString(key));
    if (start && *start > root->childCount())
        context.report.Fault(survivors.file, NodePath(*root),
                             fmt::format("{} markers, but '{}' starts {} survivors (one per marker)",
                                         root->childCount(), key, *start));
}

void CheckSurvivors(ValidationContext& context) {
    Prefab survivor(context, names::kSurvivorEntity);
    if (engine::Transform* root = survivor.root())
        NeedStates(context, survivor, *root,
                   root->gameObject().GetComponentInChildren<engine::Animator>(true), names::kSurvivorStates);
    Prefab corpse(context, names::kCorpseEntity);
    if (engine::Transform* root = corpse.root())
        NeedStates(context, corpse, *root, root->gameObject().GetComponentInChildren<engine::Animator>(true),
                   std::array{names::kCorpseState});
}

}  // namespace

void CheckPrefabs(ValidationContext& context) {
    CheckPlane(context);
    CheckGuns(context);
    CheckMonsters(context);
    CheckGroups(context);
    CheckSurvivors(context);
}

}  // namespace app::validation
