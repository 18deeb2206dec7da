#include "game/ui/ui_extension.h"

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
    if (!uiComponent)
        return std::nullopt;
    std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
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

}  // namespace ZorSpace
