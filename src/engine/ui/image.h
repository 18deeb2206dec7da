#pragma once
// A coloured rectangle, optionally textured with a sprite file, optionally filled only in part
// (horizontally, vertically or radially) by a fill amount, optionally with rounded corners.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string TypeName() const override { return "Image"; }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Rounds the rectangle's corners by this many canvas units (at most half its shorter side).
    /// Simple images and horizontal or vertical fills; radial fills stay square.
    float cornerRadius = 0.0f;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// A PNG under the content root; "" draws the plain colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string path);
    int spriteId() const { return spriteId_; }

    void Build(UiDrawList& out, const UiPlacement& place, float alpha) const override;

private:
    void BuildRadial(UiDrawList& out, const UiPlacement& place, const Vec4& color) const;
    void BuildRounded(UiDrawList& out, const UiPlacement& place, Rect box, Rect uvBox,
                      const Vec4& color) const;

    float fillAmount_ = 1.0f;
    std::string sprite_;
    int spriteId_ = 0;
};

}  // namespace engine
