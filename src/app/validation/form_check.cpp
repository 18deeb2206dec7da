/*
 * Checks that the forms listed in the UIForm table contain the nodes and components their form
 * logics rely on. For each distinct file it builds a scratch copy, sees which form logic the root
 * carries, and runs the matching list of lookups over the copy's transforms. Faults go to the
 * context's report. The tables must be loaded and the file walk done beforehand: without the table
 * nothing is checked, and files the report has not seen as checked are skipped.
 */
#include <fmt/format.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/validation/content_checks.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/dr_ui_form.h"
#include "game/ui/common_button.h"
#include "game/ui/fail_form.h"
#include "game/ui/game_form.h"
#include "game/ui/home_form.h"
#include "game/ui/success_form.h"

namespace app::validation {
namespace {

using namespace ZorSpace;

// What a form logic needs on a node it looks up.
enum class Needs { Node, Text, Image, Button };

// One node a form logic looks up by name (first match at or below the form's root, or below the node
// named `under` when that is set), as its OnInit and OnOpen do.
struct Lookup {
    // Empty means that the search starts at the form's root.
    std::string_view under;
    std::string_view name;
    Needs needs;
    // Ends the fault's message, to tell the reader what the form would lose.
    std::string_view why;
};

// These lists are written by hand, so a lookup that is added to or renamed in a form logic has to
// be changed here as well.
constexpr Lookup kHomeLookups[] = {
    {"", "StartButton", Needs::Button, "the start button starts the level"},
    {"", "GunSpeedNode", Needs::Node, "its children are the gun speed pips"},
    {"", "GunSpeed", Needs::Text, "the gun speed is written in it"},
    {"", "LevelText", Needs::Text, "the level number is written in it"},
};

// LevelBarItem needs a row of its own besides being named as `under`: when it is missing, the rows
// below it are skipped and only its own row reports the fault.
constexpr Lookup kGameLookups[] = {
    {"", "HandImage", Needs::Node, "the aiming hint's hand"},
    {"", "HpNode", Needs::Node, "the boss bar"},
    {"", "HpBar", Needs::Image, "the boss bar's fill"},
    {"", "HandTipsNoe", Needs::Node, "the aiming hint"},
    {"", "LableTips", Needs::Node, "the aiming hint's text"},
    {"", "LevelBarItem", Needs::Node, "the aim marker that follows the gun"},
    {"LevelBarItem", "ArmImageHold", Needs::Node, "the aim marker's holding image"},
    {"LevelBarItem", "ArmImageFire", Needs::Image, "the aim marker's firing image"},
};

constexpr Lookup kSuccessLookups[] = {
    {"", "SuccessBtn", Needs::Button, "the button that goes on"},
    {"", "Panel1", Needs::Node, "the panel of the helicopter's leaving"},
    {"", "Panel2", Needs::Node, "the panel of the evacuation"},
    {"", "RotateBG", Needs::Node, "the rays that turn behind the result"},
    {"", "PeopleNode", Needs::Node, "its children count the rescued survivors"},
    {"", "SuccessRade", Needs::Text, "the rescue rating is written in it"},
    {"", "Empty", Needs::Node, "the rescue rating's pulse"},
};

constexpr Lookup kFailLookups[] = {
    {"", "FailBtn", Needs::Button, "the button that goes on"},
};

// Gives the start of the message for a node that was found without its component. Has accepts a
// plain Node at once, so the empty text is not used for a fault.
std::string_view Missing(Needs needs) {
    switch (needs) {
        case Needs::Text:
            return "no Text";
        case Needs::Image:
            return "no Image";
        case Needs::Button:
            return "no CommonButton";
        case Needs::Node:
            break;
    }
    return "";
}

// Called only for a node that was found, which is why Needs::Node is met without a further test.
bool Has(const engine::GameObject& node, Needs needs) {
    switch (needs) {
        case Needs::Text:
            return node.GetComponent<engine::Text>() != nullptr;
        case Needs::Image:
            return node.GetComponent<engine::Image>() != nullptr;
        case Needs::Button:
            return node.GetComponent<CommonButton>() != nullptr;
        case Needs::Node:
            break;
    }
    return true;
}

// Taking the array by reference lets the compiler deduce its length, so lists of different sizes
// need no count or end marker.
template <std::size_t N>
void CheckLookups(ValidationContext& context, const std::string& file, engine::Transform& root,
                  const Lookup (&lookups)[N]) {
    for (const Lookup& lookup : lookups) {
        engine::Transform* under = &root;
        if (!lookup.under.empty()) {
            under = root.FindDeep(lookup.under);
            if (!under)
                continue;  // reported with the node itself
        }
        engine::Transform* node = under->FindDeep(lookup.name);
        // The path in the fault is where the search began plus the wanted name. If ArmImageFire is
        // missing, it is the path of LevelBarItem followed by "/ArmImageFire", though the node
        // could have sat at any depth below.
        if (!node)
            context.report.Fault(file, NodePath(*under) + "/" + std::string(lookup.name),
                                 fmt::format("no such node: {}", lookup.why));
        else if (!Has(node->gameObject(), lookup.needs))
            context.report.Fault(file, NodePath(*node),
                                 fmt::format("{}: {}", Missing(lookup.needs), lookup.why));
    }
}

}  // namespace

void CheckFormNodes(ValidationContext& context) {
    const auto* forms = context.tables.GetDataTable<DRUIForm>();
    if (!forms)
        return;
    // Several rows may name the same file; each file is examined once, so its faults are not
    // repeated.
    std::set<std::string> seen;
    for (const DRUIForm* row : forms->GetAllDataRows()) {
        const std::string& file = row->AssetName();
        // The insert comes first in the condition, so a file that is skipped for another reason
        // also counts as seen.
        if (!seen.insert(file).second || !context.report.WasChecked(file) || context.report.LoadFailed(file))
            continue;  // missing or not loading: reported with the row or the file
        ScratchCopy copy(context, file);
        engine::GameObject* root = copy.root();
        if (!root)
            continue;
        engine::Transform& t = root->transform();
        // These tests do not exclude one another: a root with two of the form logics is checked
        // against both lists, and a form with none of the four has no lookups checked.
        if (root->GetComponent<HomeForm>())
            CheckLookups(context, file, t, kHomeLookups);
        if (root->GetComponent<GameForm>())
            CheckLookups(context, file, t, kGameLookups);
        if (root->GetComponent<SuccessForm>())
            CheckLookups(context, file, t, kSuccessLookups);
        if (root->GetComponent<FailForm>())
            CheckLookups(context, file, t, kFailLookups);
    }
}

}  // namespace app::validation
