#pragma once
// How the form base reaches text labels: the label component belongs to the UI module, which the
// app wires in through this interface.

#include <functional>
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace framework {

class FormTextLabels {
public:
    virtual ~FormTextLabels() = default;
    /// Calls `visit` for every text label under `root`, inactive ones included, in hierarchy order.
    virtual void ForEachLabel(engine::GameObject& root,
                              const std::function<void(engine::Component&)>& visit) const = 0;
    virtual std::string GetText(const engine::Component& label) const = 0;
    virtual void SetText(engine::Component& label, const std::string& text) const = 0;
};

}  // namespace framework
