#pragma once
// The rectangle of a UI node: anchors in its parent's rectangle, a pivot and a size. The node's local
// position (x, y) is its anchored position: the pivot's offset from the anchors' reference point, so
// a node anchored to a corner stays there when the screen changes size.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle in a node's own units, relative to its pivot.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// The rectangle of a node of `size` whose pivot is `pivot` (0..1 in each axis).
    static Rect FromPivot(Vec2 size, Vec2 pivot) { return Rect{-pivot * size, (Vec2(1.0f) - pivot) * size}; }
};

class RectTransform : public Component {
public:
    std::string TypeName() const override { return "RectTransform"; }

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    /// The size beyond what the anchors span (the whole size when both anchors are equal).
    Vec2 sizeDelta{100.0f};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Before the component is attached (content loading) the position waits until Awake.
    void SetPendingAnchoredPosition(Vec2 p) { pending_ = p; }

    /// The size in the node's own units, from the parent's size and the anchors.
    Vec2 size() const;
    /// The rectangle relative to the pivot.
    Rect rect() const { return Rect::FromPivot(size(), pivot); }
    /// The local-to-screen matrix of this node (screen pixels from the bottom-left).
    Mat4 ScreenMatrix() const;
    /// The centre of the rectangle in screen pixels.
    Vec2 ScreenCenter() const;

protected:
    void Awake() override;

private:
    std::optional<Vec2> pending_;
};

/// Converts a screen point (pixels from the bottom-left) into a point of `rect` relative to its pivot.
/// Screen-space canvases need no camera. False when the rectangle is seen edge-on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);

}  // namespace engine
