#pragma once
// A form group: forms stacked by opening order under one root object, the group's depth deciding
// its place among the groups. A form that pauses what it covers pauses every form below it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace framework {

class FormLogic;
class FormManager;

class FormGroup {
public:
    FormGroup(std::string name, int depth, engine::GameObject* root);

    const std::string& Name() const { return name_; }
    int Depth() const { return depth_; }
    engine::GameObject* Root() const { return root_.Get(); }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    /// The top form, or nullptr.
    FormLogic* CurrentForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
    FormLogic* GetUIForm(int serialId) const;
    FormLogic* GetUIForm(std::string_view assetName) const;
    std::vector<FormLogic*> GetUIForms(std::string_view assetName) const;
    /// Open forms, top first.
    const std::vector<FormLogic*>& GetAllUIForms() const { return forms_; }

private:
    friend class FormManager;
    /// Recomputes depths, pause and cover states after the stack changed.
    void Refresh();

    std::string name_;
    int depth_;
    engine::Ref<engine::GameObject> root_;
    std::vector<FormLogic*> forms_;  // top first
};

}  // namespace framework
