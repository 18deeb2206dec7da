#pragma once
// A TrueType font whose glyphs are rendered on demand, as signed distance fields, into one atlas that
// text labels at every size share. Code points the font lacks are drawn from its fallback fonts into
// the same atlas, so a label is always one texture. The renderer uploads the atlas when its revision
// changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Font {
public:
    /// The glyphs' em size in atlas pixels; labels scale from it.
    static constexpr float kBaseSize = 48.0f;
    static constexpr int kPadding = 6;
    static constexpr int kAtlasWidth = 1024;
    /// The atlas starts this tall (the game's Latin texts fit in it) and doubles when full.
    static constexpr int kFirstAtlasHeight = 256;
    static constexpr int kMaxAtlasHeight = 4096;
    static constexpr const char* kDefaultName = "LiberationSans";
    /// The default font's fallback for Chinese text, when its file is installed.
    static constexpr const char* kCjkFallbackName = "WenQuanYi Micro Hei";

    struct Glyph {
        float advance = 0.0f;        // pen advance at the base size
        Vec2 offset{0.0f};           // bottom-left of the quad from the pen on the baseline, y up
        Vec2 size{0.0f};             // quad size at the base size (0 for blanks)
        int x = 0, y = 0;            // top-left of the bitmap in the atlas, in pixels
        int index = 0;               // glyph index in `font`
        const Font* font = nullptr;  // where the outline came from: this font or one of its fallbacks
    };

    /// The font of that name, loaded on first use. "LiberationSans" (also "LiberationSans SDF") is
    /// the system's Liberation Sans, with WenQuanYi Micro Hei as its fallback when that is installed;
    /// an unknown name logs a warning once and gives the default font. Null only when the default font
    /// itself cannot be read.
    static Font* Get(std::string_view name = kDefaultName);
    /// Loads a font file under a name (replacing nothing already loaded). False when unreadable.
    static bool Register(const std::string& name, const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    /// Appends a font to try, in order, for code points this one lacks. Ignores null, itself and
    /// fonts already in the list.
    void AddFallback(Font* fallback);
    const std::vector<Font*>& fallbacks() const { return fallbacks_; }

    /// The glyph of a code point, rendered into this font's atlas the first time it is asked for. A
    /// code point the font lacks comes from the first fallback that has it (scaled to the same em
    /// size); one that no font has gives this font's missing-glyph box.
    const Glyph& GetGlyph(char32_t codepoint);
    /// Extra advance between two glyphs at the base size (none between glyphs of different fonts).
    float Kerning(const Glyph& left, const Glyph& right) const;
    float ascent() const { return ascent_; }    // above the baseline, base size
    float descent() const { return descent_; }  // below the baseline (negative), base size
    float lineGap() const { return lineGap_; }

    int atlasWidth() const { return kAtlasWidth; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const {
        EnsureAtlas();
        return atlas_;
    }
    /// Goes up whenever the atlas pixels change.
    std::uint32_t revision() const { return revision_; }
    /// Goes up whenever glyphs move or go (cleared, atlas grown): laid-out text must be redone.
    std::uint32_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

    /// Drops every generated glyph of this font and of its fallbacks; the atlases keep their size.
    /// Glyphs come back as text asks for them.
    void ClearGlyphs();

private:
    struct Impl;
    Font(std::string name, std::unique_ptr<Impl> impl);
    /// The atlas's pixels are allocated when first needed: a fallback font draws into its main font's.
    void EnsureAtlas() const;
    bool Pack(int w, int h, int& x, int& y);
    void ClearOwnGlyphs();

    std::string name_;
    std::unique_ptr<Impl> impl_;
    std::vector<Font*> fallbacks_;  // owned by the font table, which outlives every label
    float scale_ = 1.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::vector<std::uint8_t> atlas_;
    int atlasHeight_ = kFirstAtlasHeight;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
    std::uint32_t revision_ = 1;
    std::uint32_t generation_ = 1;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
