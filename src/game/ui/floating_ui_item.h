#pragma once
// What a UI item shown over a point of the scene on a screen-space canvas does alike (a damage
// number, a hit-point bar, an aim marker): its canvas and fading group, and how it is shown, placed
// over a world point and put away.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace ZorSpace {

class FloatingUiItem : public engine::Component {
public:
    engine::CanvasGroup* Group() const { return m_CachedCanvasGroup.Get(); }

    /// Places `item` at the screen point (pixels) on `canvas`, `offset` canvas units from it; nothing
    /// when the point is not on the canvas's rectangle or the canvas has none.
    static void PlaceAtScreenPoint(engine::Transform& item, const engine::Canvas& canvas,
                                   const engine::Vec3& screen, engine::Vec2 offset = {});

protected:
    /// The component `T` on the descendant named `name`, or nullptr.
    template <typename T>
    T* ChildPart(std::string_view name) const {
        engine::Transform* t = transform().FindDeep(name);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    /// Takes the item's CanvasGroup; logs "CanvasGroup is invalid." when it has none.
    void CacheCanvasGroup();
    /// Shows the item on `parentCanvas`: active, its routines stopped, opaque.
    void Appear(engine::Canvas* parentCanvas);
    /// Puts the item away: its routines stopped, opaque for its next use, inactive.
    void Vanish();
    /// Places the item over the world point with the main camera, `offset` canvas units from it;
    /// nothing without a canvas or a camera.
    void PlaceOver(const engine::Vec3& world, engine::Vec2 offset = {});

private:
    engine::Ref<engine::Canvas> m_ParentCanvas;
    engine::Ref<engine::CanvasGroup> m_CachedCanvasGroup;
};

}  // namespace ZorSpace
