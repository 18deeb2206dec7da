#pragma once
// Base of everything a canvas draws (images, text labels): a colour, whether pointers hit it, and the
// triangles it adds to the frame's UI draw list.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class UiDrawList;

/// Where a node sits on the screen: local-to-screen matrix, and its rectangle in its own units.
struct UiPlacement {
    Mat4 matrix{1.0f};
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};
    Rect rect() const { return Rect::FromPivot(size, pivot); }
};

class Graphic : public Component {
public:
    ~Graphic() override;

    Vec4 color{1.0f};
    /// Whether pointer events can land on this graphic.
    bool raycastTarget = true;

    /// Appends this graphic's triangles in screen pixels; `alpha` multiplies the colour's alpha.
    virtual void Build(UiDrawList& out, const UiPlacement& place, float alpha) const = 0;

    /// The enabled graphics of active objects, in any world (filter by world()), in no set order.
    static const std::vector<Graphic*>& Live();

protected:
    // A type that overrides these calls them too.
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A place in the live list, -1 when not in it. A copy starts unlisted, as a new graphic does: it
    /// joins the list when it is enabled.
    struct LiveIndex {
        std::int32_t value = -1;
        LiveIndex() = default;
        LiveIndex(const LiveIndex&) {}
        LiveIndex& operator=(const LiveIndex&) { return *this; }
    };

    void Unlist();
    LiveIndex liveIndex_;
};

/// The screen position of a point given in a placement's local units.
inline Vec2 ToScreen(const Mat4& m, Vec2 local) {
    Vec4 p = m * Vec4(local, 0.0f, 1.0f);
    return Vec2(p.x, p.y);
}

}  // namespace engine
