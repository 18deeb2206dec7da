/*
 * Turns a form number into calls on the form manager and runs short fades of UI values. Opening,
 * checking and getting a form start alike: FormRow finds the table row, and the path built from
 * its asset name is the key the manager is asked about. The three fades only supply a getter and a
 * setter; Approach does the timing for them as a coroutine.
 */
#include "game/ui/ui_extension.h"

#include <algorithm>
#include <functional>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "framework/data_table_manager.h"
#include "framework/form_group.h"
#include "framework/form_manager.h"
#include "framework/log.h"
#include "game/data/constant.h"
#include "game/data/dr_ui_form.h"
#include "game/flow/asset_utility.h"
#include "game/game_entry.h"

namespace ZorSpace {
namespace {

// The shape all three fades share: the start value is read on the first step; every step adds the
// frame's game time until the duration has passed, and the goal is set exactly at the end.
engine::Routine Approach(std::function<float()> get, std::function<void(float)> set, float goal,
                         float duration) {
    // get and set are taken by value, so the coroutine frame keeps its own copies across the
    // suspensions below.
    float elapsed = 0.0f;
    const float start = get();
    while (elapsed < duration) {
        // Time is added before the value is set, so the first step already moves: from 0 to 1 over
        // 0.4 s with frames of 0.1 s the values are about 0.25, 0.5, 0.75 and 1. The clamp keeps a
        // long last frame from overshooting the goal.
        elapsed += engine::Time::deltaTime;
        set(start + (goal - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await engine::WaitForEndOfFrame{};
    }
    set(goal);
}

// Null stands for no data table manager, no form table or no such row; callers treat the three
// alike.
const DRUIForm* FormRow(int uiFormId) {
    if (!GameEntry::DataTable)
        return nullptr;
    const auto* table = GameEntry::DataTable->GetDataTable<DRUIForm>();
    return table ? table->GetDataRow(uiFormId) : nullptr;
}

}  // namespace

std::optional<int> UIExtension::OpenUIForm(framework::FormManager* uiComponent, int uiFormId,
                                           framework::UserDataPtr userData) {
    const DRUIForm* row = FormRow(uiFormId);
    if (!row) {
        framework::Log::Warning("Can not load UI form '{}' from data table.", uiFormId);
        return std::nullopt;
    }
    // Checked after the row, so a missing row is logged even when there is no manager.
    if (!uiComponent)
        return std::nullopt;
    std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
    // Loading counts as well as open: a second request made while the first copy is still loading
    // would otherwise start another.
    if (!row->AllowMultiInstance() &&
        (uiComponent->IsLoadingUIForm(asset) || uiComponent->HasUIForm(asset))) {
        return std::nullopt;
    }
    return uiComponent->OpenUIForm(asset, row->UIGroupName(), Constant::AssetPriority::UIFormAsset,
                                   row->PauseCoveredUIForm(), std::move(userData));
}

bool UIExtension::HasUIForm(framework::FormManager* uiComponent, int uiFormId, std::string_view uiGroupName) {
    const DRUIForm* row = FormRow(uiFormId);
    if (!row || !uiComponent)
        return false;
    std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
    // An empty group name asks the whole manager; a named group limits the search to itself, and
    // an unknown group counts as not found.
    if (uiGroupName.empty())
        return uiComponent->HasUIForm(asset);
    framework::FormGroup* group = uiComponent->GetUIGroup(uiGroupName);
    return group && group->HasUIForm(asset);
}

framework::FormLogic* UIExtension::GetUIForm(framework::FormManager* uiComponent, int uiFormId,
                                             std::string_view uiGroupName) {
    const DRUIForm* row = FormRow(uiFormId);
    if (!row || !uiComponent)
        return nullptr;
    std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
    if (uiGroupName.empty())
        return uiComponent->GetUIForm(asset);
    framework::FormGroup* group = uiComponent->GetUIGroup(uiGroupName);
    return group ? group->GetUIForm(asset) : nullptr;
}

void UIExtension::CloseUIForm(framework::FormManager* uiComponent, framework::FormLogic* uiForm) {
    if (uiComponent && uiForm)
        uiComponent->CloseUIForm(*uiForm);
}

engine::Routine UIExtension::FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration) {
    // The lambdas outlive this call inside the coroutine, so they copy a pointer to the target and
    // hold no reference to a local.
    engine::CanvasGroup* group = &canvasGroup;
    return Approach([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, alpha,
                    duration);
}

engine::Routine UIExtension::FadeFillAmount(engine::Image& image, float amount, float duration) {
    engine::Image* target = &image;
    return Approach([target] { return target->fillAmount(); },
                    [target](float v) { target->SetFillAmount(v); }, amount, duration);
}

engine::Routine UIExtension::SmoothValue(engine::Slider& slider, float value, float duration) {
    engine::Slider* target = &slider;
    return Approach([target] { return target->value(); }, [target](float v) { target->SetValue(v); }, value,
                    duration);
}

}  // namespace ZorSpace
