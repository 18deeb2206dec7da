#pragma once
// A text label: UTF-8 text in a font at a size and colour, aligned and word-wrapped in its rectangle
// (at spaces, and between the characters of Chinese, Japanese and Korean text), with an optional
// drop shadow.
// Glyphs come from the font's shared atlas; the layout is kept until something it depends on changes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text() { raycastTarget = false; }
    std::string TypeName() const override { return "Text"; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    /// The em size in canvas units.
    float fontSize = 36.0f;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    /// Breaks lines to fit the rectangle's width: at spaces, and before or after any CJK character
    /// (never before closing punctuation such as "，" or "。"); "\n" always breaks.
    bool wrap = true;
    std::string fontName = "LiberationSans";
    /// A copy of the text drawn under it, moved by `shadowOffset` canvas units; none while transparent.
    Vec4 shadowColor{0.0f};
    Vec2 shadowOffset{3.0f, -3.0f};

    /// The font in use (null only when no font can be read).
    Font* font() const;
    /// Width of the widest line and height of all lines, without wrapping, in canvas units.
    Vec2 PreferredSize() const;

    void Build(UiDrawList& out, const UiPlacement& place, float alpha) const override;

    struct GlyphQuad {
        Vec2 lo, hi;      // in the node's units, relative to its pivot
        Vec2 uvLo, uvHi;  // uvLo is the atlas corner of lo (bottom-left)
    };
    /// The glyph quads for a rectangle (laid out again only when needed).
    const std::vector<GlyphQuad>& Layout(const Rect& rect) const;

private:
    struct Line {
        size_t begin, end;
        float width;  // at the base size
    };
    void BreakLines(Font& f, float maxWidth, std::vector<Line>& lines) const;
    float Measure(Font& f, size_t begin, size_t end) const;

    std::string text_;
    // Layout cache and what it was made from.
    mutable std::string cachedText_;
    mutable std::u32string codepoints_;
    mutable std::vector<GlyphQuad> quads_;
    mutable Rect cachedRect_{Vec2(-1.0f), Vec2(-1.0f)};
    mutable float cachedSize_ = -1.0f;
    mutable int cachedAlign_ = -1;
    mutable bool cachedWrap_ = false;
    mutable const Font* cachedFont_ = nullptr;
    mutable std::uint32_t cachedGeneration_ = 0;
};

}  // namespace engine
