/*
 * Carries one bar from Init to its return to the pool: Init binds the owner and starts HideLater,
 * which eases the slider, waits, fades and gives the bar back through Bars. The component also
 * calls Refresh each frame, and a false answer ends the bar early.
 */
#include "game/ui/hp_bar_item.h"

#include "engine/core/game_object.h"
#include "framework/log.h"
#include "game/ui/hp_bar_component.h"
#include "game/ui/ui_extension.h"

namespace ZorSpace {

void HPBarItem::Awake() {
    CacheParts();
}

// A copy of the template wakes only when it is first shown; the parts are taken on first need.
void HPBarItem::CacheParts() {
    if (m_Cached)
        return;
    // Set before the search, so an item without the slider logs its error once and does not search
    // again.
    m_Cached = true;
    engine::Slider* slider = ChildPart<engine::Slider>("HPBar");
    if (!slider) {
        framework::Log::Error("HPBar is invalid.");
        return;
    }
    m_HPBar = engine::Ref<engine::Slider>(slider);
    CacheCanvasGroup();
}

void HPBarItem::Init(Entity* owner, engine::Canvas* parentCanvas, float fromHPRatio, float toHPRatio) {
    CacheParts();
    if (!owner) {
        framework::Log::Error("Owner is invalid.");
        return;
    }
    Appear(parentCanvas);
    // Pointer and id must both match, as an entity object may carry a new id by now. If the same
    // owner is hit again with the slider at 0.6, easing goes on from 0.6 and `fromHPRatio` is not
    // used.
    bool same = owner == m_Owner.Get() && owner->Id() == m_OwnerId;
    m_Owner = engine::Ref<Entity>(owner);
    m_OwnerId = owner->Id();
    if (engine::Slider* bar = m_HPBar.Get()) {
        if (!same)
            bar->SetValue(fromHPRatio);
    }
    Refresh();
    StartRoutine(HideLater(toHPRatio));
}

// The constants add up to about one second: 0.3 of easing, 0.4 of waiting and 0.3 of fading.
engine::Routine HPBarItem::HideLater(float toHPRatio) {
    if (engine::Slider* bar = m_HPBar.Get())
        co_await UIExtension::SmoothValue(*bar, toHPRatio, SmoothTime);
    co_await engine::WaitForSeconds(KeepTime);
    if (engine::CanvasGroup* group = Group())
        co_await UIExtension::FadeToAlpha(*group, 0.0f, SmoothTime);
    if (Bars)
        Bars->HideHPBar(this);
}

bool HPBarItem::Refresh() {
    Entity* owner = m_Owner.Get();
    if (!owner || !owner->Available() || owner->Id() != m_OwnerId)
        return false;
    PlaceOver(owner->transform().position() + engine::Vec3(0.0f, Height, 0.0f));
    return true;
}

void HPBarItem::Reset() {
    Vanish();
    m_Owner = {};
    m_OwnerId = 0;
}

}  // namespace ZorSpace
