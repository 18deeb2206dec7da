#include "game/ui/hp_bar_item.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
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
    m_Cached = true;
    engine::Transform* bar = transform().FindDeep("HPBar");
    engine::Slider* slider = bar ? bar->gameObject().GetComponent<engine::Slider>() : nullptr;
    if (!slider) {
        framework::Log::Error("HPBar is invalid.");
        return;
    }
    m_HPBar = engine::Ref<engine::Slider>(slider);
    auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        framework::Log::Error("CanvasGroup is invalid.");
        return;
    }
    m_CachedCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

void HPBarItem::Init(Entity* owner, engine::Canvas* parentCanvas, float fromHPRatio, float toHPRatio) {
    CacheParts();
    if (!owner) {
        framework::Log::Error("Owner is invalid.");
        return;
    }
    m_ParentCanvas = engine::Ref<engine::Canvas>(parentCanvas);
    gameObject()->SetActive(true);
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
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

engine::Routine HPBarItem::HideLater(float toHPRatio) {
    if (engine::Slider* bar = m_HPBar.Get())
        co_await UIExtension::SmoothValue(*bar, toHPRatio, SmoothTime);
    co_await engine::WaitForSeconds(KeepTime);
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        co_await UIExtension::FadeToAlpha(*group, 0.0f, SmoothTime);
    if (Bars)
        Bars->HideHPBar(this);
}

bool HPBarItem::Refresh() {
    Entity* owner = m_Owner.Get();
    if (!owner || !owner->Available() || owner->Id() != m_OwnerId)
        return false;
    engine::Canvas* canvas = m_ParentCanvas.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!canvas || !camera)
        return true;
    engine::Vec3 world = owner->transform().position() + engine::Vec3(0.0f, Height, 0.0f);
    engine::Vec3 screen = camera->WorldToScreenPoint(world);
    auto* rect = canvas->gameObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 local;
    if (rect && engine::ScreenPointToLocalPointInRectangle(*rect, {screen.x, screen.y}, local))
        transform().SetLocalPosition({local.x, local.y, 0.0f});
    return true;
}

void HPBarItem::Reset() {
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
    m_Owner = {};
    m_OwnerId = 0;
    gameObject()->SetActive(false);
}

}  // namespace ZorSpace
