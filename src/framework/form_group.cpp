/*
 * Keeps one group's stack of open forms, top first, and answers lookups by serial id or asset name
 * by scanning from the top. FormManager edits the list itself and then calls Refresh, which
 * recomputes depth, sibling order, pause and cover state and calls the form hooks where something
 * changed.
 */
#include "framework/form_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/form_logic.h"

namespace framework {

FormGroup::FormGroup(std::string name, int depth, engine::GameObject* root)
    : name_(std::move(name)), depth_(depth), root_(root) {}

FormLogic* FormGroup::GetUIForm(int serialId) const {
    for (FormLogic* f : forms_) {
        if (f->SerialId() == serialId)
            return f;
    }
    return nullptr;
}

// With several forms of one asset open, the one nearest the top is returned.
FormLogic* FormGroup::GetUIForm(std::string_view assetName) const {
    for (FormLogic* f : forms_) {
        if (f->UIFormAssetName() == assetName)
            return f;
    }
    return nullptr;
}

std::vector<FormLogic*> FormGroup::GetUIForms(std::string_view assetName) const {
    std::vector<FormLogic*> out;
    for (FormLogic* f : forms_) {
        if (f->UIFormAssetName() == assetName)
            out.push_back(f);
    }
    return out;
}

// Walks from top to bottom, carrying two flags down. With A over B over C and A pausing what it
// covers, the depths become 3, 2 and 1, A is neither paused nor covered, and B and C are both.
void FormGroup::Refresh() {
    bool pause = false;
    bool cover = false;
    int depth = FormCount();
    // Iterates over a copy because the hooks called below may close or refocus forms and so change
    // forms_.
    for (FormLogic* f : std::vector<FormLogic*>(forms_)) {
        int oldDepth = f->depthInGroup_;
        f->depthInGroup_ = depth--;
        // Later siblings draw on top, so the top form is the last child of the group's root.
        if (engine::GameObject* root = Root(); root && f->transform().parent() == &root->transform()) {
            // Each form lands before those moved earlier, so the bottom form, moved last, ends up
            // first.
            f->transform().SetAsFirstSibling();
        }
        if (oldDepth != f->depthInGroup_)
            f->OnDepthChanged(depth_, f->depthInGroup_);
        // A state flag is set before its hook runs, and only on a change, so a repeated refresh
        // does not call the hook again.
        if (pause) {
            if (!f->covered_) {
                f->covered_ = true;
                f->OnCover();
            }
            if (!f->paused_) {
                f->paused_ = true;
                f->OnPause();
            }
            continue;
        }
        if (f->paused_) {
            f->paused_ = false;
            f->OnResume();
        }
        if (f->pauseCovered_)
            pause = true;
        if (cover) {
            if (!f->covered_) {
                f->covered_ = true;
                f->OnCover();
            }
        } else {
            if (f->covered_) {
                f->covered_ = false;
                f->OnReveal();
            }
            cover = true;
        }
    }
}

}  // namespace framework
