/*
 * Shared steps for UI items that float over scene points. Appear must come before PlaceOver, since
 * it stores the canvas that the placing needs; Vanish leaves the item inactive and opaque.
 */
#include "game/ui/floating_ui_item.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/log.h"

namespace ZorSpace {

void FloatingUiItem::PlaceAtScreenPoint(engine::Transform& item, const engine::Canvas& canvas,
                                        const engine::Vec3& screen, engine::Vec2 offset) {
    auto* rect = canvas.gameObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 local;
    // The canvas point becomes the item's local position, so the item's parent must share the
    // canvas's origin and scale. A local point of (100, 50) with offset (20, -20) gives (120, 30,
    // 0).
    if (rect && engine::ScreenPointToLocalPointInRectangle(*rect, {screen.x, screen.y}, local))
        item.SetLocalPosition({local.x + offset.x, local.y + offset.y, 0.0f});
}

void FloatingUiItem::CacheCanvasGroup() {
    auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        framework::Log::Error("CanvasGroup is invalid.");
        return;
    }
    m_CachedCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

void FloatingUiItem::Appear(engine::Canvas* parentCanvas) {
    m_ParentCanvas = engine::Ref<engine::Canvas>(parentCanvas);
    gameObject()->SetActive(true);
    // A fade left from an earlier showing would go on changing the alpha set below.
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
}

void FloatingUiItem::Vanish() {
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
    gameObject()->SetActive(false);
}

void FloatingUiItem::PlaceOver(const engine::Vec3& world, engine::Vec2 offset) {
    engine::Canvas* canvas = m_ParentCanvas.Get();
    engine::Camera* camera = engine::Camera::main();
    // The item keeps its last position when either is missing.
    if (!canvas || !camera)
        return;
    PlaceAtScreenPoint(transform(), *canvas, camera->WorldToScreenPoint(world), offset);
}

}  // namespace ZorSpace
