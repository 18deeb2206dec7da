#pragma once
// A screen-space canvas: the root of a UI tree, covering the whole screen. Its units are scaled from
// a reference resolution to the screen, so a layout made for 1080 x 1920 fits any window.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ~Canvas() override;
    std::string TypeName() const override { return "Canvas"; }

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between them a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    /// The scale of ConstantPixelSize.
    float constantScale = 1.0f;
    /// Canvases draw in ascending order; the highest is on top and hit first.
    int sortingOrder = 0;
    /// A canvas nested in another draws with its own sorting order only when this is set.
    bool overrideSorting = false;

    /// Canvas units per screen pixel inverted: screen pixels per canvas unit for this screen size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    /// True when no enabled canvas sits above this one.
    bool IsRoot() const;

    /// Enabled canvases of active objects, in any world (filter by world()).
    static const std::vector<Canvas*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
    bool listed_ = false;
};

}  // namespace engine
