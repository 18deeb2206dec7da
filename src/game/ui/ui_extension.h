#pragma once
// Opening, finding and closing the game's forms by their number in the form table.

#include <optional>
#include <string_view>

#include "framework/user_data.h"
#include "game/ui/ui_form_id.h"

namespace framework {
class FormLogic;
class FormManager;
}  // namespace framework

namespace ZorSpace {

struct UIExtension {
    /// Opens form `uiFormId`; its serial id, or none (a missing row is logged; a single-copy form that
    /// is open or loading is refused silently).
    static std::optional<int> OpenUIForm(framework::FormManager* uiComponent, int uiFormId,
                                         framework::UserDataPtr userData = {});
    static std::optional<int> OpenUIForm(framework::FormManager* uiComponent, UIFormId uiFormId,
                                         framework::UserDataPtr userData = {}) {
        return OpenUIForm(uiComponent, static_cast<int>(uiFormId), std::move(userData));
    }
    static bool HasUIForm(framework::FormManager* uiComponent, int uiFormId,
                          std::string_view uiGroupName = {});
    static framework::FormLogic* GetUIForm(framework::FormManager* uiComponent, int uiFormId,
                                           std::string_view uiGroupName = {});
    static void CloseUIForm(framework::FormManager* uiComponent, framework::FormLogic* uiForm);
};

}  // namespace ZorSpace
