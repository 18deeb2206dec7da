#pragma once
// The form base's access to the UI module's text labels (engine::Text).

#include "framework/form_text_labels.h"

namespace framework {

class UiTextLabels final : public FormTextLabels {
public:
    void ForEachLabel(engine::GameObject& root,
                      const std::function<void(engine::Component&)>& visit) const override;
    std::string GetText(const engine::Component& label) const override;
    void SetText(engine::Component& label, const std::string& text) const override;
};

}  // namespace framework
