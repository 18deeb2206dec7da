/*
 * Maps font files into memory and renders their glyphs on demand, as distance fields packed into
 * an atlas. Get and Register fill one table that owns the fonts, while fallback lists hold plain
 * pointers into it. GetGlyph answers from its cache, or else picks the font that has the code
 * point, renders the outline and copies the bitmap into its own atlas. Two counters tell users of
 * the atlas when pixels changed and when laid-out text went stale. DecodeUtf8 yields the code
 * points that GetGlyph takes.
 */
#include "engine/ui/font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Debian's fonts-wqy-microhei; the first face of the collection is the one wanted.
constexpr const char* kWqyMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr unsigned char kOnEdge = 128;

struct FontTable {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    std::set<std::string, std::less<>> warned;
};

FontTable& Fonts() {
    static FontTable t;
    return t;
}

}  // namespace

/// The font file, mapped rather than read: only the pages that glyph lookups touch take memory (the
/// Chinese fallback is a 5 MB file of which a Latin screen reads a few tables).
struct Font::Impl {
    const std::uint8_t* data = nullptr;
    size_t size = 0;
    stbtt_fontinfo info{};

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (data)
            munmap(const_cast<std::uint8_t*>(data), size);
    }
    bool Map(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const std::uint8_t*>(p);
                size = static_cast<size_t>(st.st_size);
            }
        }
        // A mapping outlives its descriptor, so the file can be closed on success and failure
        // alike.
        close(fd);
        return data != nullptr;
    }
};

Font* Font::Get(std::string_view name) {
    FontTable& t = Fonts();
    if (name == "LiberationSans SDF")
        name = kDefaultName;
    auto it = t.fonts.find(name);
    if (it != t.fonts.end())
        return it->second.get();
    if (name == kDefaultName) {
        if (!Register(kDefaultName, kLiberationSans)) {
            // A failed load stores no font, so later calls try the file again, but the error is
            // logged once.
            if (t.warned.insert(std::string(name)).second)
                Log::Error("font '{}' could not be read from {}", name, kLiberationSans);
            return nullptr;
        }
        Font* font = t.fonts.find(name)->second.get();
        std::error_code ec;
        if (!std::filesystem::exists(kWqyMicroHei, ec))
            Log::Info("font '{}' has no fallback for Chinese text: {} is not installed", name, kWqyMicroHei);
        else if (Register(kCjkFallbackName, kWqyMicroHei))
            font->AddFallback(t.fonts.find(kCjkFallbackName)->second.get());
        else
            Log::Warning("fallback font '{}' could not be read from {}", kCjkFallbackName, kWqyMicroHei);
        return font;
    }
    if (t.warned.insert(std::string(name)).second)
        Log::Warning("unknown font '{}': using {}", name, kDefaultName);
    // Recurses one level at most, since the default name is handled above. The unknown name is not
    // stored, so asking for it again takes this path again, silently.
    return Get(kDefaultName);
}

bool Font::Register(const std::string& name, const std::string& path) {
    FontTable& t = Fonts();
    if (t.fonts.count(name))
        return true;
    auto impl = std::make_unique<Impl>();
    if (!impl->Map(path))
        return false;
    std::unique_ptr<Font> font(new Font(name, std::move(impl)));
    if (!font->impl_)
        return false;
    t.fonts.emplace(name, std::move(font));
    return true;
}

Font::Font(std::string name, std::unique_ptr<Impl> impl) : name_(std::move(name)) {
    int offset = stbtt_GetFontOffsetForIndex(impl->data, 0);
    // Returning with impl_ still empty is how Register learns that the data is no usable font; the
    // parameter then unmaps the file as it is destroyed.
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data, offset))
        return;
    impl_ = std::move(impl);
    // Converts font units to atlas pixels. With 2048 units per em the scale is 48 / 2048, so an
    // advance of 1024 units becomes 24 pixels.
    scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBaseSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
}

void Font::EnsureAtlas() const {
    if (atlas_.empty())
        atlas_.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
}

Font::~Font() = default;

void Font::AddFallback(Font* fallback) {
    if (!fallback || fallback == this || !fallback->impl_)
        return;
    if (std::find(fallbacks_.begin(), fallbacks_.end(), fallback) == fallbacks_.end())
        fallbacks_.push_back(fallback);
}

// Fills the atlas in rows, left to right, with one spare pixel between neighbours. A glyph 60 wide
// at cursor 1000 would end at 1060, past 1024, so it opens a new row one pixel below the tallest
// glyph of the current one.
bool Font::Pack(int w, int h, int& x, int& y) {
    EnsureAtlas();
    if (w > kAtlasWidth)
        return false;
    if (cursorX_ + w > kAtlasWidth) {
        cursorX_ = 0;
        cursorY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    while (cursorY_ + h > atlasHeight_) {
        if (atlasHeight_ * 2 > kMaxAtlasHeight)
            return false;
        atlasHeight_ *= 2;
        // The width is fixed, so growing only appends zeroed rows: existing pixels and the glyphs'
        // x and y stay right.
        atlas_.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight_), 0);
        ++generation_;  // normalised texture coordinates of every glyph change
    }
    x = cursorX_;
    y = cursorY_;
    cursorX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The reference survives later insertions, as unordered_map does not move its elements, but not a
// clear. A later GetGlyph can itself clear when the atlas is full, so copy what must last.
const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return it->second;
    Glyph g;
    g.font = this;
    g.index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    // Index 0 is TrueType's missing glyph, so the search runs while it is 0. If no fallback helps,
    // g keeps this font and index 0, which draws the box.
    for (size_t i = 0; g.index == 0 && i < fallbacks_.size(); ++i) {
        int index = stbtt_FindGlyphIndex(&fallbacks_[i]->impl_->info, static_cast<int>(codepoint));
        if (index != 0) {
            g.font = fallbacks_[i];
            g.index = index;
        }
    }
    // Each font's own scale maps its em to the base size, so mixed glyphs sit at one size.
    const stbtt_fontinfo& info = g.font->impl_->info;
    const float scale = g.font->scale_;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The field is 128 on the outline and falls by 128 / 6, about 21.3, per pixel outwards: 64 at
    // 3 pixels outside, 0 at the full padding of 6.
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, g.index, kPadding, kOnEdge,
                                           static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    // A space has no bitmap: it is cached with its advance and size 0, and takes no atlas room.
    if (sdf && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Pack(w, h, x, y)) {
            // Full at its largest: start over; labels lay out again on the next build.
            ClearOwnGlyphs();
            Pack(w, h, x, y);
        }
        for (int row = 0; row < h; ++row) {
            std::memcpy(&atlas_[static_cast<size_t>(y + row) * kAtlasWidth + static_cast<size_t>(x)],
                        sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
        }
        g.x = x;
        g.y = y;
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // stb_truetype measures yoff downwards from the baseline to the bitmap's top; the offset
        // wants the bottom edge, y up. With yoff -40 and h 46 the bottom lies 6 below the
        // baseline: 40 - 46 = -6.
        g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-yoff - h));
        ++revision_;
    }
    if (sdf)
        stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
    const Font* font = left.font ? left.font : this;
    // Glyph indices mean something only within their own font, so a pair from two fonts cannot be
    // looked up.
    if (font != (right.font ? right.font : this))
        return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&font->impl_->info, left.index, right.index)) *
           font->scale_;
}

void Font::ClearGlyphs() {
    ClearOwnGlyphs();
    for (Font* fallback : fallbacks_)
        fallback->ClearOwnGlyphs();
}

void Font::ClearOwnGlyphs() {
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
    cursorX_ = cursorY_ = shelfHeight_ = 0;
    ++revision_;
    ++generation_;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 110 means 1, 1110 means
        // 2, 11110 means 3. A stray continuation byte matches none and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E4 B8 AD starts as 4, becomes 0x138, then
            // 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so what follows is decoded afresh: C3 41 gives U+FFFD and
            // then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
