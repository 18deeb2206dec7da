/*
 * Finds, reads and writes text labels while showing callers just the engine::Component base type.
 */
#include "framework/ui_text_labels.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace framework {

void UiTextLabels::ForEachLabel(engine::GameObject& root,
                                const std::function<void(engine::Component&)>& visit) const {
    for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(true))
        visit(*t);
}

std::string UiTextLabels::GetText(const engine::Component& label) const {
    // The cast is unchecked, so label must be an engine::Text, such as those ForEachLabel passes
    // to visit.
    return static_cast<const engine::Text&>(label).text();
}

void UiTextLabels::SetText(engine::Component& label, const std::string& text) const {
    static_cast<engine::Text&>(label).SetText(text);
}

}  // namespace framework
