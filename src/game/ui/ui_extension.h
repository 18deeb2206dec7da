#pragma once
// Free operations over the form manager and the UI canvas: open, find and close the game's forms by
// their number in the form table, small timed fades of UI values, and localised text into labels.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "framework/localization.h"
#include "framework/user_data.h"
#include "game/game_entry.h"
#include "game/ui/ui_form_id.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
}  // namespace engine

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

    // Timed moves of a UI value towards a goal over `duration` seconds of game time, one step a
    // frame; the last value is exactly the goal, and a duration of 0 or less sets it at once. Start
    // them on a component of the object (StartRoutine); the target must outlive the routine.
    static engine::Routine FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration);
    static engine::Routine FadeFillAmount(engine::Image& image, float amount, float duration);
    static engine::Routine SmoothValue(engine::Slider& slider, float value, float duration);

    /// The dictionary's string for `key`, formatted with `pars` when there are any, into `label`. A key
    /// the dictionary lacks leaves the label as it was.
    template <typename... Args>
    static void SetLocalText(engine::Text& label, std::string_view key, const Args&... pars) {
        const framework::Localization* localization = GameEntry::Localization;
        if (!localization || !localization->HasRawString(key))
            return;
        if constexpr (sizeof...(Args) == 0)
            label.SetText(localization->GetString(key));
        else
            label.SetText(localization->GetString(key, pars...));
    }
};

}  // namespace ZorSpace
