/*
 * Places a marker over its owner and switches its firing image. Awake finds the parts, Init binds
 * the owner and builds the pulse on first use, and Refresh then follows the owner. The pulse
 * outlives Reset, so a reused marker goes on with the sequence it has until OnDestroy kills it.
 */
#include "game/ui/level_bar_item.h"

#include "engine/core/game_object.h"
#include "framework/log.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

// The first missing part ends the caching with an error, so the canvas group is cached only when
// the rect and both images were found.
void LevelBarItem::Awake() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) {
        framework::Log::Error("RectTransform is invalid.");
        return;
    }
    m_CachedTransform = engine::Ref<engine::RectTransform>(rect);
    m_ArmHoldImage = engine::Ref<engine::Image>(ChildPart<engine::Image>("ArmImageHold"));
    if (!m_ArmHoldImage) {
        framework::Log::Error("m_ArmHoldImage is invalid.");
        return;
    }
    m_ArmFireImage = engine::Ref<engine::Image>(ChildPart<engine::Image>("ArmImageFire"));
    if (!m_ArmFireImage) {
        framework::Log::Error("m_ArmFireImage is invalid.");
        return;
    }
    CacheCanvasGroup();
}

void LevelBarItem::OnDestroy() {
    Sequence.Kill();
}

void LevelBarItem::Init(engine::Transform* owner, engine::Canvas* parentCanvas, bool IsHold) {
    if (!owner) {
        framework::Log::Error("Owner is invalid.");
        return;
    }
    Appear(parentCanvas);
    m_Owner = engine::Ref<engine::GameObject>(&owner->gameObject());
    // Init runs again whenever a shown marker is updated; this check keeps a second sequence from
    // being stacked on the same image. One round grows the image to 1.2 and back to 1.0 in 0.2 +
    // 0.2 = 0.4 seconds.
    if (!Sequence.IsActive()) {
        if (engine::Image* fire = m_ArmFireImage.Get()) {
            Sequence = tween::MakeSequence();
            Sequence.Append(tween::Scale(fire->transform(), 1.2f, 0.2f))
                .Append(tween::Scale(fire->transform(), 1.0f, 0.2f));
            Sequence.SetLoops(-1);
        }
    }
    SetArmImage(IsHold);
    Refresh();
}

// Holding pauses the pulse instead of killing it, so firing resumes the same sequence. The hold
// image is not touched here.
void LevelBarItem::SetArmImage(bool IsHold) {
    if (engine::Image* fire = m_ArmFireImage.Get())
        fire->gameObject()->SetActive(!IsHold);
    if (IsHold)
        Sequence.Pause();
    else
        Sequence.Play();
}

void LevelBarItem::Refresh() {
    if (engine::GameObject* owner = m_Owner.Get())
        PlaceOver(owner->transform().position(), {20.0f, -20.0f});
}

void LevelBarItem::Reset() {
    Vanish();
    m_Owner = {};
}

}  // namespace ZorSpace
