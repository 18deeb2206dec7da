#pragma once
// The game's button behaviour for every clickable control: fades its transparency on hover and
// press, and reports a click when a press that began on it is released, wherever the pointer is then.
// Only the primary button (the one a touch reports) counts. Optionally a face node sinks while pressed
// and a UI sound plays on the click.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"

namespace ZorSpace {

class CommonButton : public engine::Component, public engine::PointerHandler {
public:
    using Action = std::function<void()>;

    static constexpr float FadeTime = 0.3f;
    static constexpr float OnHoverAlpha = 0.7f;
    static constexpr float OnClickAlpha = 0.6f;

    std::string TypeName() const override { return "CommonButton"; }

    // Each replaces the listener of its event.
    void AddClickListen(Action action) { m_OnClick = std::move(action); }
    void AddOnPointerEnterListen(Action action) { m_OnPointEnter = std::move(action); }
    void AddOnPointerExitListen(Action action) { m_OnPointExit = std::move(action); }
    void AddOnPointerDownListen(Action action) { m_OnPointDown = std::move(action); }
    void AddOnPointerUpListen(Action action) { m_OnPointUP = std::move(action); }

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    engine::CanvasGroup* Group() const { return m_CanvasGroup.Get(); }

    bool BtnDown = false;
    /// The node that sinks by `PressDepth` canvas units while the button is held (content; optional).
    engine::Ref<engine::GameObject> Face;
    float PressDepth = 0.0f;
    /// The UI sound row played on a click; 0 plays none.
    int ClickSound = 0;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static bool Primary(const engine::PointerEventData& e) { return e.button == engine::PointerButton::Left; }
    void Sink(bool down);

    Action m_OnPointEnter;
    Action m_OnPointExit;
    Action m_OnPointDown;
    Action m_OnPointUP;
    Action m_OnClick;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    bool m_Sunk = false;
};

}  // namespace ZorSpace
