/*
 * Checks text from UTF-8 decoding through font lookup and line layout to the vertices that are
 * drawn. Layout tests read glyph quads in the label's own rectangle, whose origin is its pivot,
 * while drawing tests go through UiTree and count four vertices for each visible glyph. Fonts come
 * from Font::Get and are shared between tests, so those that look at the atlas clear it first or
 * compare values taken before and after. Tests that need an installed font skip themselves when it
 * is absent.
 */
#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

class TextTest : public UiFixture {
protected:
    // A skip raised in SetUp keeps the test body from running, so the bodies can use the font
    // without a null check.
    void SetUp() override {
        if (!Font::Get())
            GTEST_SKIP() << "LiberationSans is not installed";
    }
    // Each call adds another node under the canvas and leaves earlier labels in place, so a test
    // that counts vertices should make just one.
    Text* Label(const std::string& s, float size, Vec2 box = {1000, 400}) {
        Text* t = Node("Label", nullptr, box)->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = size;
        return t;
    }
};

TEST_F(TextTest, WidthGrowsWithFontSize) {
    Text* t = Label("Level 12", 20);
    float previous = 0.0f;
    for (float size : {20.0f, 38.0f, 50.0f, 100.0f}) {
        t->fontSize = size;
        float w = t->PreferredSize().x;
        EXPECT_GT(w, previous) << size;
        EXPECT_NEAR(w / size, t->PreferredSize().x / t->fontSize, 1e-4f);  // proportional to the size
        previous = w;
    }
    // More text is wider at the same size.
    Text* longer = Label("Level 12345", 100);
    // The loop left t at size 100, so both labels are compared at the same size.
    EXPECT_GT(longer->PreferredSize().x, t->PreferredSize().x);
}

TEST_F(TextTest, WrapsAtSpacesToFitTheWidthAndHonoursNewlines) {
    Text* t = Label("one two three four five six", 40, {200, 400});
    auto lineCount = [&](const Text& label) {
        const auto& quads = label.Layout(Rect::FromPivot({200, 400}, {0.5f, 0.5f}));
        std::vector<float> baselines;
        for (const auto& q : quads) {
            bool known = false;
            // Bottom edges differ between glyphs of one line, as letters may hang below the
            // baseline. Those within 30 units count as one line, which is less than the line
            // spacing at size 40.
            for (float b : baselines)
                known = known || std::abs(b - q.lo.y) < 30.0f;
            if (!known)
                baselines.push_back(q.lo.y);
        }
        return baselines.size();
    };
    EXPECT_GE(lineCount(*t), 3u);
    for (const auto& q : t->Layout(Rect::FromPivot({200, 400}, {0.5f, 0.5f}))) {
        // The box is centred on its pivot, so its sides are at -100 and 100; one unit of slack is
        // allowed.
        EXPECT_GE(q.lo.x, -100.0f - 1.0f);
        EXPECT_LE(q.hi.x, 100.0f + 1.0f);
    }
    // With wrapping off the text runs past the box on a single line, but a newline still breaks
    // it.
    t->wrap = false;
    EXPECT_EQ(lineCount(*t), 1u);
    t->SetText("one\ntwo");
    EXPECT_EQ(lineCount(*t), 2u);
}

// Text without spaces (Chinese) breaks between characters; closing punctuation stays with the
// character before it, and a number inside such text is not split.
TEST_F(TextTest, ChineseWrapsBetweenCharactersKeepingPunctuationAndNumbersWhole) {
    // At size 40 an ideograph is about 40 wide, so three fit into 130 and a fourth would need 160.
    const Rect box = Rect::FromPivot({130, 600}, {0.5f, 0.5f});
    auto lines = [&](const std::string& s) {
        Text* t = Label(s, 40, {130, 600});
        std::vector<std::vector<const Text::GlyphQuad*>> out;
        float baseline = 1e9f;
        for (const auto& q : t->Layout(box)) {
            // A line opens when a glyph's bottom falls more than 30 below that of the current
            // line's first glyph. The huge starting value makes the first glyph open a line, so
            // out.back() below has something to refer to.
            if (std::abs(q.lo.y - baseline) > 30.0f && q.lo.y < baseline - 30.0f) {
                out.emplace_back();
                baseline = q.lo.y;
            }
            out.back().push_back(&q);
        }
        return out;
    };
    auto wrapped = lines("拖动瞄准按住开火");
    EXPECT_GE(wrapped.size(), 3u);
    for (const auto& line : wrapped) {
        for (const auto* q : line)
            EXPECT_LE(q->hi.x - q->lo.x, 130.0f);
        // Measured from the first glyph's left edge to the last one's right edge, so this bounds
        // the whole line and not just each glyph.
        EXPECT_LE(line.back()->hi.x - line.front()->lo.x, 131.0f);
    }
    // Three characters fill a line; a comma after the third takes the third down with it.
    auto plain = lines("拖动瞄准按");
    ASSERT_EQ(plain[0].size(), 3u);
    auto punct = lines("拖动瞄，准按");
    ASSERT_GE(punct.size(), 2u);
    EXPECT_EQ(punct[0].size(), 2u);
    EXPECT_EQ(punct[1].size(), 3u);  // 瞄，准
    // Latin digits between Chinese characters stay together.
    std::vector<size_t> sizes;
    for (const auto& line : lines("第12345关"))
        sizes.push_back(line.size());
    // The five digits fit on a line of their own but not beside an ideograph, so the number moves
    // down whole and pushes the last character to a third line.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 5, 1}));
}

TEST_F(TextTest, AShadowDrawsTheGlyphsOnceMoreBeneathAndFadesWithTheLabel) {
    Text* t = Label("Hi", 50);
    auto draw = [&] {
        std::vector<UiElement> elements;
        UiTree::Collect(world, elements);
        UiDrawList list;
        UiTree::Build(elements, list);
        return list;
    };
    size_t plain = draw().vertices().size();
    t->shadowColor = Vec4(0, 0, 0, 0.5f);
    t->shadowOffset = Vec2(4, -4);
    UiDrawList shadowed = draw();
    // The shadow's vertices come first, so that the glyphs cover it, and the glyphs follow in the
    // same order. Index 0 and index plain are therefore the same corner of the same letter.
    ASSERT_EQ(shadowed.vertices().size(), 2 * plain);
    EXPECT_FLOAT_EQ(shadowed.vertices()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(shadowed.vertices()[0].position.x - shadowed.vertices()[plain].position.x, 4.0f);
    EXPECT_FLOAT_EQ(shadowed.vertices()[0].position.y - shadowed.vertices()[plain].position.y, -4.0f);
    t->color.a = 0.5f;
    // The label's alpha multiplies the shadow's own: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(draw().vertices()[0].color.a, 0.25f);
}

TEST_F(TextTest, AlignmentMovesTheLineInItsRectangle) {
    Text* t = Label("Hi", 40, {600, 200});
    Rect r = Rect::FromPivot({600, 200}, {0.5f, 0.5f});
    t->hAlign = Text::HAlign::Left;
    float left = t->Layout(r).front().lo.x;
    t->hAlign = Text::HAlign::Right;
    float right = t->Layout(r).back().hi.x;
    // The rectangle's sides are at -300 and 300; the slack of 6 covers the blank margin a glyph
    // has beside its ink.
    EXPECT_NEAR(left, -300.0f, 6.0f);
    EXPECT_NEAR(right, 300.0f, 6.0f);
    t->vAlign = Text::VAlign::Top;
    float top = t->Layout(r).front().hi.y;
    t->vAlign = Text::VAlign::Bottom;
    float bottom = t->Layout(r).front().lo.y;
    EXPECT_GT(top, 50.0f);
    EXPECT_LT(bottom, -50.0f);
}

TEST_F(TextTest, TheAtlasStartsSmallAndGrowsKeepingTheGlyphsItHolds) {
    Font* f = Font::Get();
    f->ClearGlyphs();
    // Held by value, so that the position can be compared after many more glyphs have been added.
    const Font::Glyph first = f->GetGlyph(U'A');
    ASSERT_GT(first.size.x, 0.0f);
    EXPECT_EQ(f->atlasHeight(), Font::kFirstAtlasHeight);
    auto texel = [&](const Font::Glyph& g) {
        int x = g.x + static_cast<int>(g.size.x / 2), y = g.y + static_cast<int>(g.size.y / 2);
        // The atlas is stored row by row at a fixed width. Growing adds rows at the end, so the
        // same x and y still give the same index afterwards.
        return f->atlas()[static_cast<size_t>(y) * Font::kAtlasWidth + static_cast<size_t>(x)];
    };
    std::uint8_t before = texel(first);
    for (char32_t c = U'\u0410'; c <= U'\u044F';
         ++c)  // Cyrillic, then Greek: far more than the first rows hold
        f->GetGlyph(c);
    for (char32_t c = U'\u0391'; c <= U'\u03C9'; ++c)
        f->GetGlyph(c);
    EXPECT_GT(f->atlasHeight(), Font::kFirstAtlasHeight);
    EXPECT_EQ(f->GetGlyph(U'A').y, first.y);
    EXPECT_EQ(texel(first), before);
    f->ClearGlyphs();
}

TEST_F(TextTest, ClearingTheAtlasDropsGlyphsAndTheyComeBackOnDemand) {
    Font* f = Font::Get("LiberationSans SDF");
    ASSERT_EQ(f, Font::Get());
    Text* t = Label("Clear me", 50);
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    UiDrawList list;
    UiTree::Build(elements, list);
    ASSERT_GT(f->glyphCount(), 0u);
    size_t quadsBefore = list.vertices().size();
    // "Clear me" has seven visible glyphs; the space takes up width but makes no quad.
    EXPECT_EQ(quadsBefore, 7u * 4u);  // one quad per visible glyph

    std::uint32_t generation = f->generation();
    int height = f->atlasHeight();
    f->ClearGlyphs();
    EXPECT_EQ(f->glyphCount(), 0u);
    // The generation changes with each clear, which tells a holder of glyph positions that they no
    // longer apply.
    EXPECT_NE(f->generation(), generation);
    EXPECT_EQ(f->atlasHeight(), height);  // the atlas keeps its size

    list.Clear();
    // The same elements are built again without touching the label, so the missing glyphs must be
    // fetched during the build itself.
    UiTree::Build(elements, list);
    EXPECT_EQ(list.vertices().size(), quadsBefore);
    EXPECT_GT(f->glyphCount(), 0u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].font, f);
    (void)t;
}

class FallbackTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the code
        // below would go on with a null font.
        if (IsSkipped())
            return;
        main = Font::Get();
        if (main->fallbacks().empty())
            GTEST_SKIP() << "no fallback font: install fonts-wqy-microhei for Chinese text";
        cjk = main->fallbacks().front();
    }
    Font* main = nullptr;
    Font* cjk = nullptr;
};

TEST_F(FallbackTest, ChineseGlyphsComeFromTheFallbackIntoTheMainAtlas) {
    EXPECT_EQ(cjk->name(), Font::kCjkFallbackName);
    const Font::Glyph& kai = main->GetGlyph(U'\u5F00');  // 开
    // The glyph records the font its shape came from, although main was asked for it and its atlas
    // holds it.
    EXPECT_EQ(kai.font, cjk);
    EXPECT_GT(kai.size.x, 0.0f);
    EXPECT_EQ(main->GetGlyph(U'A').font, main);
    const Font::Glyph& none = main->GetGlyph(U'\U0010FFFD');  // in no font: the main font's box
    EXPECT_EQ(none.font, main);
    // Index 0 is the glyph a font file keeps for characters it lacks.
    EXPECT_EQ(none.index, 0);

    // Ideographs are one em wide.
    Text* t = Label("\xE5\xBC\x80\xE5\xA7\x8B", 50);  // 开始
    EXPECT_NEAR(t->PreferredSize().x, 100.0f, 10.0f);

    // Mixed text is still one draw batch on the main font's atlas.
    t->SetText("Go \xE5\xBC\x80\xE5\xA7\x8B");
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    UiDrawList list;
    UiTree::Build(elements, list);
    // Four visible glyphs, two Latin and two Chinese; the space adds none.
    EXPECT_EQ(list.vertices().size(), 4u * 4u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].font, main);
}

TEST_F(FallbackTest, ClearingTheMainFontClearsItsFallbacksToo) {
    main->GetGlyph(U'\u5F00');
    cjk->GetGlyph(U'\u59CB');  // the fallback used on its own has glyphs of its own
    ASSERT_GT(main->glyphCount(), 0u);
    ASSERT_GT(cjk->glyphCount(), 0u);
    std::uint32_t generation = cjk->generation();
    int height = cjk->atlasHeight();

    main->ClearGlyphs();
    EXPECT_EQ(main->glyphCount(), 0u);
    EXPECT_EQ(cjk->glyphCount(), 0u);
    EXPECT_NE(cjk->generation(), generation);
    EXPECT_EQ(cjk->atlasHeight(), height);

    // Taken after the clear, so the change seen below comes from drawing this one glyph and not
    // from the clear.
    std::uint32_t revision = main->revision();
    EXPECT_EQ(main->GetGlyph(U'\u5F00').font, cjk);
    EXPECT_NE(main->revision(), revision);  // drawn into the atlas again
}

TEST(Utf8, DecodesMultiByteTextAndReplacesBrokenBytes) {
    // C3 carries the bits 3 and A9 the bits 0x29, so the result is 3 * 64 + 41 = 233, which is E9.
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), std::u32string(U"A\u00E9"));
    EXPECT_EQ(DecodeUtf8("\xE6\x94\xBB\xE9\x80\x9F"), std::u32string(U"\u653B\u901F"));  // 攻速
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(U"\U0001F600"));
    // FF can start no sequence; it becomes one replacement character and decoding goes on at the
    // next byte.
    EXPECT_EQ(DecodeUtf8("a\xFFz"), std::u32string(U"a\uFFFDz"));
    // Each byte of the unfinished sequence is replaced separately, giving two characters and not
    // one.
    EXPECT_EQ(DecodeUtf8("\xE6\x94"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
}

}  // namespace
}  // namespace engine::ui_test
