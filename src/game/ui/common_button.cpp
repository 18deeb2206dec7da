/*
 * Turns pointer events into fades, a sinking face and listener calls. Hover and exit run a timed
 * fade, while press and release set the alpha at once. BtnDown links a press to its release, and
 * m_Sunk remembers whether the face is lowered.
 */
#include "game/ui/common_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/entity/sound_extension.h"
#include "game/ui/ui_extension.h"

namespace ZorSpace {

void CommonButton::Awake() {
    engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group)
        group = gameObject()->AddComponent<engine::CanvasGroup>();
    m_CanvasGroup = engine::Ref<engine::CanvasGroup>(group);
    BtnDown = false;
}

// Undoes a hover or press cut short by disabling, so the button comes back opaque and raised.
void CommonButton::OnDisable() {
    if (engine::CanvasGroup* group = m_CanvasGroup.Get())
        group->alpha = 1.0f;
    Sink(false);
}

void CommonButton::OnPointerEnter(const engine::PointerEventData& e) {
    if (!Primary(e))
        return;
    // A fade still running from an earlier enter or exit would pull the same alpha towards another
    // value.
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CanvasGroup.Get())
        StartRoutine(UIExtension::FadeToAlpha(*group, OnHoverAlpha, FadeTime));
    if (m_OnPointEnter)
        m_OnPointEnter();
}

void CommonButton::OnPointerExit(const engine::PointerEventData& e) {
    if (!Primary(e))
        return;
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CanvasGroup.Get())
        StartRoutine(UIExtension::FadeToAlpha(*group, 1.0f, FadeTime));
    if (m_OnPointExit)
        m_OnPointExit();
}

void CommonButton::OnPointerDown(const engine::PointerEventData& e) {
    if (!Primary(e))
        return;
    BtnDown = true;
    if (engine::CanvasGroup* group = m_CanvasGroup.Get())
        group->alpha = OnClickAlpha;
    Sink(true);
    if (m_OnPointDown)
        m_OnPointDown();
}

void CommonButton::OnPointerUp(const engine::PointerEventData& e) {
    if (!Primary(e))
        return;
    if (engine::CanvasGroup* group = m_CanvasGroup.Get())
        group->alpha = OnHoverAlpha;
    Sink(false);
    if (BtnDown) {
        // Cleared before the listener runs, so one press gives at most one click.
        BtnDown = false;
        if (ClickSound > 0)
            SoundExtension::PlayUISound(ClickSound);
        if (m_OnClick)
            m_OnClick();
    }
    if (m_OnPointUP)
        m_OnPointUP();
}

void CommonButton::Sink(bool down) {
    engine::GameObject* face = Face.Get();
    // Repeated calls for the same state are dropped, which keeps the two shifts in balance: with a
    // depth of 8, a face at y 100 goes to 92 and back to 100. PressDepth must stay the same while
    // the face is down.
    if (!face || PressDepth == 0.0f || down == m_Sunk)
        return;
    m_Sunk = down;
    engine::Vec3 p = face->transform().localPosition();
    p.y += down ? -PressDepth : PressDepth;
    face->transform().SetLocalPosition(p);
}

}  // namespace ZorSpace
