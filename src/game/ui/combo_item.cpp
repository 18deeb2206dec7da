/*
 * Runs one damage number from showing to return. Init sets the label, shows the item, places it
 * once over its world point and starts the timed fade. Update then lifts it each frame, and
 * HideAfter ends by giving it back through Combo.
 */
#include "game/ui/combo_item.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "framework/log.h"
#include "game/ui/combo_component.h"
#include "game/ui/ui_extension.h"

namespace ZorSpace {

void ComboItem::Awake() {
    CacheParts();
}

// A copy of the template is made inactive and wakes only when it is first shown, after its label
// has been set; so the parts are taken on first need.
void ComboItem::CacheParts() {
    if (m_Cached)
        return;
    // Set before the lookups, so a missing part is logged once and not searched for again at every
    // showing.
    m_Cached = true;
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) {
        framework::Log::Error("RectTransform is invalid.");
        return;
    }
    m_CachedTransform = engine::Ref<engine::RectTransform>(rect);
    engine::Text* text = ChildPart<engine::Text>("ComboCountText");
    if (!text) {
        framework::Log::Error("ComboCountText is invalid.");
        return;
    }
    m_ComboCountText = engine::Ref<engine::Text>(text);
    CacheCanvasGroup();
}

void ComboItem::Init(Entity* owner, engine::Canvas* parentCanvas, int _damage, engine::Vec3 _pos,
                     float _keepTime) {
    CacheParts();
    KeepTime = _keepTime;
    m_CachedPos = _pos;
    if (engine::Text* label = m_ComboCountText.Get()) {
        // The limit itself is a miss: 20 shows "miss", 21 shows "21".
        if (_damage > 20) {
            label->fontSize = 50.0f;
            label->color = engine::Vec4(1.0f, 0.406f, 0.0f, 1.0f);
            label->SetText(std::to_string(_damage));
        } else {
            label->fontSize = 38.0f;
            label->color = engine::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
            label->SetText("miss");
        }
    }
    if (!owner) {
        framework::Log::Error("Owner is invalid.");
        return;
    }
    Appear(parentCanvas);
    // The id is kept beside the reference because Refresh compares both: an entity whose id has
    // changed no longer counts as the owner.
    if (owner != m_Owner.Get() || owner->Id() != m_OwnerId) {
        m_Owner = engine::Ref<Entity>(owner);
        m_OwnerId = owner->Id();
    }
    Refresh();
    // Started after Appear, which stops all routines. With a keep time of 0.6, k is 0.5 / 3, about
    // 0.167: the number stays opaque for 0.333 s, then fades for 0.167 s.
    StartRoutine(HideAfter((_keepTime - 0.1f) / 3.0f));
}

engine::Routine ComboItem::HideAfter(float k) {
    co_await engine::WaitForSeconds(2.0f * k);
    if (engine::CanvasGroup* group = Group())
        co_await UIExtension::FadeToAlpha(*group, 0.0f, k);
    if (Combo)
        Combo->HideCombo(this);
}

void ComboItem::Update() {
    engine::Vec3 p = transform().localPosition();
    // Adds to the place Init's Refresh gave it; at 300 units a second, half a second lifts it by
    // 150.
    p.y += engine::Time::deltaTime * 300.0f;
    transform().SetLocalPosition(p);
}

void ComboItem::Refresh() {
    Entity* owner = m_Owner.Get();
    if (!owner || !owner->Available() || owner->Id() != m_OwnerId)
        return;
    PlaceOver(m_CachedPos);
}

void ComboItem::Reset() {
    Vanish();
    m_Owner = {};
    m_OwnerId = 0;
}

}  // namespace ZorSpace
