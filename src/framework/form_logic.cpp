/*
 * Holds the state that ties a form instance to one open and supplies the default hooks: opening
 * and resuming show the form, closing and pausing hide it, and first-time setup fills in its label
 * texts. Bind starts an open and Unbind ends it; in between, the group updates the depth, pause
 * and cover fields.
 */
#include "framework/form_logic.h"

#include "engine/core/game_object.h"
#include "framework/form_manager.h"
#include "framework/form_text_labels.h"
#include "framework/localization.h"

namespace framework {

void FormLogic::Bind(const Binding& binding) {
    serialId_ = binding.serialId;
    // A pooled instance reopened for the same asset keeps its string and saves the copy.
    if (assetName_ != binding.assetName)
        assetName_.assign(binding.assetName);
    group_ = binding.group;
    manager_ = binding.manager;
    pauseCovered_ = binding.pauseCovered;
    paused_ = false;
    covered_ = false;
    depthInGroup_ = 0;
}

// A null group marks the form as closed; FormManager tests it before updating or refocusing a
// form.
void FormLogic::Unbind() {
    group_ = nullptr;
    serialId_ = 0;
}

void FormLogic::OnInit(const UserDataPtr&) {
    if (!manager_)
        return;
    const Localization* localization = manager_->GetLocalization();
    const FormTextLabels* labels = manager_->GetTextLabels();
    if (!localization || !labels)
        return;
    labels->ForEachLabel(*gameObject(), [&](engine::Component& label) {
        std::string key = labels->GetText(label);
        // Text that is no dictionary key stays as the prefab has it.
        if (key.empty() || !localization->HasRawString(key))
            return;
        labels->SetText(label, localization->GetString(key));
    });
}

void FormLogic::OnOpen(const UserDataPtr&) {
    Appear();
}

void FormLogic::OnClose(bool, const UserDataPtr&) {
    Disappear();
}

void FormLogic::OnPause() {
    SetVisible(false);
}
void FormLogic::OnResume() {
    SetVisible(true);
}
void FormLogic::OnCover() {}
void FormLogic::OnReveal() {}
void FormLogic::OnRefocus(const UserDataPtr&) {}
void FormLogic::OnDepthChanged(int, int) {}

}  // namespace framework
