/*
 * Turns a UTF-8 string into textured quads for the draw list. Build gets the quads from Layout,
 * which reuses them while the text, font, style and rectangle are unchanged, and emits them for
 * the shadow and then for the text. Layout decodes the string, breaks it into lines in the font's
 * base-size units and scales the result to fontSize. The decoded text and the cache are shared
 * state changed from const methods, so PreferredSize, which decodes too, must drop the cache.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/ui_geometry.h"

namespace engine {
namespace {

// Han, kana, Hangul, CJK punctuation and full-width forms: a line may break between any two of them.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that closes a phrase stays on the line of the character before it.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'！':
        case U'？':
        case U'；':
        case U'：':
        case U'）':
        case U'」':
        case U'』':
        case U'》':
        case U'〉':
        case U'】':
        case U'…':
        case U'·':
        case U'～':
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U';':
        case U':':
        case U')':
            return true;
        default:
            return false;
    }
}

}  // namespace

Font* Text::font() const {
    return Font::Get(fontName);
}

// The width is in base-size units, so callers scale it. Kerning is added only between neighbours
// inside the range, so a line's first glyph gets none.
float Text::Measure(Font& f, size_t begin, size_t end) const {
    float w = 0.0f;
    Font::Glyph prev;
    for (size_t i = begin; i < end; ++i) {
        Font::Glyph g = f.GetGlyph(codepoints_[i]);
        if (i > begin)
            w += f.Kerning(prev, g);
        w += g.advance;
        prev = g;
    }
    return w;
}

void Text::BreakLines(Font& f, float maxWidth, std::vector<Line>& lines) const {
    const std::u32string& cps = codepoints_;
    size_t start = 0;
    // The <= gives empty text one empty line, and text ending in a newline a last empty one.
    // Callers rely on at least one line when they compute lines.size() - 1.
    while (start <= cps.size()) {
        size_t nl = cps.find(U'\n', start);
        size_t end = nl == std::u32string::npos ? cps.size() : nl;
        if (maxWidth <= 0.0f) {
            lines.push_back({start, end, Measure(f, start, end)});
        } else {
            // Greedy: words go on the line while they fit; a word wider than the line stands alone. A
            // CJK character is a word of its own, with the closing punctuation after it.
            size_t lineBegin = start, lineEnd = start;
            size_t i = start;
            while (i < end) {
                size_t wordEnd = i;
                if (IsCjk(cps[i])) {
                    ++wordEnd;
                } else {
                    while (wordEnd < end && cps[wordEnd] != U' ' && !IsCjk(cps[wordEnd]))
                        ++wordEnd;
                }
                // Counting closing punctuation as part of the word keeps a break from falling
                // between the two.
                while (wordEnd < end && NoBreakBefore(cps[wordEnd]))
                    ++wordEnd;
                // Measured from the start of the line, so the spaces and kerning between words
                // count. With a limit of 100, words of 60 and a space of 10, the second word gives
                // 130 and moves to the next line.
                float width = Measure(f, lineBegin, wordEnd);
                // The second test needs a word already on the line; without it a too-wide first
                // word would push an empty line.
                if (width > maxWidth && lineEnd > lineBegin) {
                    lines.push_back({lineBegin, lineEnd, Measure(f, lineBegin, lineEnd)});
                    lineBegin = i;
                }
                lineEnd = wordEnd;
                i = wordEnd;
                // Skips spaces without moving lineEnd, so those at a break belong to neither line
                // and don't shift right-aligned or centred text.
                while (i < end && cps[i] == U' ')
                    ++i;
            }
            lines.push_back({lineBegin, lineEnd, Measure(f, lineBegin, lineEnd)});
        }
        if (nl == std::u32string::npos)
            break;
        start = nl + 1;
    }
}

const std::vector<Text::GlyphQuad>& Text::Layout(const Rect& rect) const {
    Font* f = font();
    int align = static_cast<int>(hAlign) * 3 + static_cast<int>(vAlign);
    // The quads hold atlas coordinates, so the font's generation is part of the key. A null font
    // never counts as a match.
    bool same = f == cachedFont_ && f && f->generation() == cachedGeneration_ && cachedText_ == text_ &&
                cachedSize_ == fontSize && cachedAlign_ == align && cachedWrap_ == wrap &&
                cachedRect_.min == rect.min && cachedRect_.max == rect.max;
    if (same)
        return quads_;
    quads_.clear();
    cachedFont_ = f;
    cachedText_ = text_;
    cachedSize_ = fontSize;
    cachedAlign_ = align;
    cachedWrap_ = wrap;
    cachedRect_ = rect;
    if (!f || fontSize <= 0.0f)
        return quads_;
    codepoints_ = DecodeUtf8(text_);

    // The generation is read before any glyph is fetched, so a change during line breaking or
    // placement shows in the comparison at the end. Two passes at most, so text that keeps
    // changing the atlas can't loop forever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads_.clear();
        std::uint32_t generation = f->generation();
        float scale = fontSize / Font::kBaseSize;
        std::vector<Line> lines;
        // Dividing by scale brings the rectangle into base-size units: at twice the base size, a
        // width of 300 allows 150.
        BreakLines(*f, wrap ? rect.size().x / scale : 0.0f, lines);
        float lineHeight = (f->ascent() - f->descent() + f->lineGap()) * scale;
        // The last line adds no gap. With ascent 8, descent -2, gap 1 and scale 1, three lines
        // take 10 + 2 * 11 = 32.
        float blockHeight =
            (f->ascent() - f->descent()) * scale + lineHeight * static_cast<float>(lines.size() - 1);
        float top = vAlign == VAlign::Top      ? rect.max.y
                    : vAlign == VAlign::Bottom ? rect.min.y + blockHeight
                                               : rect.center().y + blockHeight * 0.5f;
        float baseline = top - f->ascent() * scale;
        float aw = static_cast<float>(f->atlasWidth()), ah = static_cast<float>(f->atlasHeight());
        for (const Line& line : lines) {
            float width = line.width * scale;
            float x = hAlign == HAlign::Left    ? rect.min.x
                      : hAlign == HAlign::Right ? rect.max.x - width
                                                : rect.center().x - width * 0.5f;
            Font::Glyph prev;
            for (size_t i = line.begin; i < line.end; ++i) {
                Font::Glyph g = f->GetGlyph(codepoints_[i]);
                if (i > line.begin)
                    x += f->Kerning(prev, g) * scale;
                // A glyph without width, such as a space, adds no quad but still advances x.
                if (g.size.x > 0.0f) {
                    GlyphQuad q;
                    q.lo = Vec2(x, baseline) + g.offset * scale;
                    q.hi = q.lo + g.size * scale;
                    // Atlas rows run downwards while y runs up, so the lower edge takes the larger
                    // v: y 10 and height 20 in an atlas 100 high give 0.3 below and 0.1 above.
                    q.uvLo = Vec2(static_cast<float>(g.x) / aw, (static_cast<float>(g.y) + g.size.y) / ah);
                    q.uvHi = Vec2((static_cast<float>(g.x) + g.size.x) / aw, static_cast<float>(g.y) / ah);
                    quads_.push_back(q);
                }
                x += g.advance * scale;
                prev = g;
            }
            baseline -= lineHeight;
        }
        cachedGeneration_ = f->generation();
        if (f->generation() == generation)
            break;  // otherwise the atlas was cleared or grew under this layout: do it again
    }
    return quads_;
}

Vec2 Text::PreferredSize() const {
    Font* f = font();
    if (!f || fontSize <= 0.0f)
        return Vec2(0.0f);
    codepoints_ = DecodeUtf8(text_);
    cachedText_.clear();  // the layout cache decoded text may not match any more
    // Clearing the text alone would still match when text_ is empty; a null font can't match.
    cachedFont_ = nullptr;
    std::vector<Line> lines;
    // Zero width turns wrapping off, so only newlines split the text here.
    BreakLines(*f, 0.0f, lines);
    float scale = fontSize / Font::kBaseSize;
    float width = 0.0f;
    for (const Line& l : lines)
        width = std::max(width, l.width * scale);
    float lineHeight = (f->ascent() - f->descent() + f->lineGap()) * scale;
    float height = (f->ascent() - f->descent()) * scale + lineHeight * static_cast<float>(lines.size() - 1);
    return Vec2(width, height);
}

void Text::Build(UiDrawList& out, const UiPlacement& place, float alpha) const {
    Vec4 c = color;
    c.a *= alpha;
    if (c.a <= 0.0f || text_.empty())
        return;
    const std::vector<GlyphQuad>& quads = Layout(place.rect());
    if (quads.empty())
        return;
    // Layout has just stored this font, and it can't be null when there are quads.
    out.UseFont(cachedFont_);
    const Mat4& m = place.matrix;
    auto emit = [&](Vec2 shift, const Vec4& tint) {
        for (const GlyphQuad& q : quads) {
            Vec2 lo = q.lo + shift, hi = q.hi + shift;
            Vec2 p[4] = {ToScreen(m, lo), ToScreen(m, {hi.x, lo.y}), ToScreen(m, hi),
                         ToScreen(m, {lo.x, hi.y})};
            Vec2 uv[4] = {q.uvLo, {q.uvHi.x, q.uvLo.y}, q.uvHi, {q.uvLo.x, q.uvHi.y}};
            out.AddQuad(p, uv, tint, true);
        }
    };
    Vec4 shadow = shadowColor;
    // The shadow fades with the text: 0.5 with a colour alpha of 0.8 and a group alpha of 0.5
    // gives 0.2. It is emitted first so the text lies over it.
    shadow.a *= alpha * color.a;
    if (shadow.a > 0.0f)
        emit(shadowOffset, shadow);
    emit(Vec2(0.0f), c);
}

}  // namespace engine
