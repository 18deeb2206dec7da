/*
 * Gives the component registry one reader per UI type name, which copies fields from a content
 * file into a component. Readers pass the component's present value as the default, so an absent
 * field generally leaves it as it was. Words that stand for enum values go through Choice, and
 * values that break a rule are reported with Fail under their key. Members with side effects are
 * set through their setters, and the slider's fields must be read in a fixed order.
 */
#include "engine/ui/register_ui_components.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

/// Reads a string field that must be one of `names`; keeps `current` when absent.
template <typename E, size_t N>
E Choice(FieldReader& f, std::string_view key, E current,
         const std::array<std::pair<const char*, E>, N>& names) {
    if (!f.Has(key))
        return current;
    std::string v = f.String(key, "");
    // Collects the names while comparing them, so when nothing matches the message can list them
    // all, such as "Simple, Filled". The comparison is exact, including case.
    std::string all;
    for (const auto& [name, value] : names) {
        if (v == name)
            return value;
        all += all.empty() ? "" : ", ";
        all += name;
    }
    // No return follows, so this function relies on Fail not returning.
    f.Fail(key, "unknown value '" + v + "' (expected one of " + all + ")");
}

void ReadGraphic(Graphic& g, FieldReader& f) {
    g.color = f.Color("color", g.color);
    g.raycastTarget = f.Bool("raycastTarget", g.raycastTarget);
}

}  // namespace

void RegisterUiComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();

    r.Register<RectTransform>("RectTransform", [](RectTransform& t, FieldReader& f) {
        t.anchorMin = f.Vector2("anchorMin", t.anchorMin);
        t.anchorMax = f.Vector2("anchorMax", t.anchorMax);
        t.pivot = f.Vector2("pivot", t.pivot);
        t.sizeDelta = f.Vector2("sizeDelta", t.sizeDelta);
        // Written only when present: the position lives in the node's transform, and a default of
        // zero would move a node that is already placed. Without a game object there is no
        // transform to write to yet, hence the pending branch.
        if (f.Has("anchoredPosition")) {
            Vec2 p = f.Vector2("anchoredPosition", Vec2(0.0f));
            if (t.gameObject())
                t.SetAnchoredPosition(p);
            else
                t.SetPendingAnchoredPosition(p);
        }
    });

    r.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        // Class template deduction makes each literal in std::pair a const char*, so names of
        // different lengths share one array element type and fit the parameter of Choice.
        c.scaleMode =
            Choice(f, "scaleMode", c.scaleMode,
                   std::array{std::pair{"ScaleWithScreenSize", Canvas::ScaleMode::ScaleWithScreenSize},
                              std::pair{"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize}});
        c.referenceResolution = f.Vector2("referenceResolution", c.referenceResolution);
        // Runs on the final value, whether read or kept, and refuses zero as well as negatives on
        // either axis.
        if (c.referenceResolution.x <= 0.0f || c.referenceResolution.y <= 0.0f)
            f.Fail("referenceResolution", "must be positive");
        c.matchWidthOrHeight = f.Float("matchWidthOrHeight", c.matchWidthOrHeight);
        c.constantScale = f.Float("constantScale", c.constantScale);
        c.sortingOrder = f.Int("sortingOrder", c.sortingOrder);
        c.overrideSorting = f.Bool("overrideSorting", c.overrideSorting);
    });

    r.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& f) {
        g.alpha = f.Float("alpha", g.alpha);
        g.blocksRaycasts = f.Bool("blocksRaycasts", g.blocksRaycasts);
        g.ignoreParentGroups = f.Bool("ignoreParentGroups", g.ignoreParentGroups);
    });

    r.Register<Image>("Image", [](Image& img, FieldReader& f) {
        ReadGraphic(img, f);
        // An absent key leaves both the path and the interned id alone, while an explicit empty
        // string still reaches SetSprite.
        if (f.Has("sprite"))
            img.SetSprite(f.String("sprite", ""));
        img.type = Choice(
            f, "imageType", img.type,
            std::array{std::pair{"Simple", Image::Type::Simple}, std::pair{"Filled", Image::Type::Filled}});
        img.fillMethod = Choice(f, "fillMethod", img.fillMethod,
                                std::array{std::pair{"Horizontal", Image::FillMethod::Horizontal},
                                           std::pair{"Vertical", Image::FillMethod::Vertical},
                                           std::pair{"Radial360", Image::FillMethod::Radial360}});
        img.fillOrigin = f.Int("fillOrigin", img.fillOrigin);
        // The same limit holds for all fill methods, though only the radial fill tells four
        // origins apart. Horizontal and vertical fills treat 1, 2 and 3 alike, as the far side.
        if (img.fillOrigin < 0 || img.fillOrigin > 3)
            f.Fail("fillOrigin", "must be 0 to 3");
        img.fillClockwise = f.Bool("fillClockwise", img.fillClockwise);
        // Out-of-range amounts are clamped rather than refused: 1.5 becomes 1 with no failure,
        // unlike a negative cornerRadius below.
        img.SetFillAmount(f.Float("fillAmount", img.fillAmount()));
        img.cornerRadius = f.Float("cornerRadius", img.cornerRadius);
        if (img.cornerRadius < 0.0f)
            f.Fail("cornerRadius", "must not be negative");
    });

    r.Register<Text>("Text", [](Text& t, FieldReader& f) {
        ReadGraphic(t, f);
        if (f.Has("text"))
            t.SetText(f.String("text", ""));
        t.fontSize = f.Float("fontSize", t.fontSize);
        t.wrap = f.Bool("wrap", t.wrap);
        t.fontName = f.String("font", t.fontName);
        t.shadowColor = f.Color("shadowColor", t.shadowColor);
        t.shadowOffset = f.Vector2("shadowOffset", t.shadowOffset);
        using H = Text::HAlign;
        using V = Text::VAlign;
        // One key sets both axes, so they are read as a pair, and an absent key keeps both. A
        // single word centres the other axis: "Left" is the middle of the left side, "Top" the
        // centre of the top.
        auto align = Choice(f, "alignment", std::pair{t.hAlign, t.vAlign},
                            std::array{std::pair{"TopLeft", std::pair{H::Left, V::Top}},
                                       std::pair{"Top", std::pair{H::Center, V::Top}},
                                       std::pair{"TopRight", std::pair{H::Right, V::Top}},
                                       std::pair{"Left", std::pair{H::Left, V::Middle}},
                                       std::pair{"Center", std::pair{H::Center, V::Middle}},
                                       std::pair{"Right", std::pair{H::Right, V::Middle}},
                                       std::pair{"BottomLeft", std::pair{H::Left, V::Bottom}},
                                       std::pair{"Bottom", std::pair{H::Center, V::Bottom}},
                                       std::pair{"BottomRight", std::pair{H::Right, V::Bottom}}});
        t.hAlign = align.first;
        t.vAlign = align.second;
    });

    r.Register<Slider>("Slider", [](Slider& s, FieldReader& f) {
        s.minValue = f.Float("minValue", s.minValue);
        s.maxValue = f.Float("maxValue", s.maxValue);
        s.wholeNumbers = f.Bool("wholeNumbers", s.wholeNumbers);
        s.direction = Choice(f, "direction", s.direction,
                             std::array{std::pair{"LeftToRight", Slider::Direction::LeftToRight},
                                        std::pair{"RightToLeft", Slider::Direction::RightToLeft},
                                        std::pair{"BottomToTop", Slider::Direction::BottomToTop},
                                        std::pair{"TopToBottom", Slider::Direction::TopToBottom}});
        s.fillRect = f.String("fillRect", s.fillRect);
        // Must come after the range and wholeNumbers, because SetValue clamps and rounds with
        // them. With a file range of 0 to 10 and a value of 7, reading the value first would clamp
        // it to the default maximum of 1. An absent value is still passed through, to fit it to
        // the new range.
        s.SetValue(f.Float("value", s.value()));
    });
}

}  // namespace engine
