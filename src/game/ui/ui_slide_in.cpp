/*
 * Tweens the node from its offset to the position recorded in Awake each time it is enabled;
 * disabling kills the tween and puts it back there.
 */
#include "game/ui/ui_slide_in.h"

#include "engine/core/game_object.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

void UISlideIn::Awake() {
    m_Home = transform().localPosition();
}

void UISlideIn::OnEnable() {
    // A slide still running would compete with the new one for the position.
    m_Slide.Kill();
    transform().SetLocalPosition(m_Home + engine::Vec3(Offset, 0.0f));
    m_Slide = tween::MoveLocal(transform(), m_Home, Duration);
    m_Slide.SetEase(tween::Ease::OutBack);
}

void UISlideIn::OnDisable() {
    m_Slide.Kill();
    transform().SetLocalPosition(m_Home);
}

}  // namespace ZorSpace
