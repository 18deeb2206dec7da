/*
 * Checks image geometry by measuring the triangles that a whole canvas walk produces. Draw
 * collects the world's elements and builds them into one list; Area then reduces that list to a
 * number that can be compared with plain geometry, whatever the triangulation. Further tests read
 * vertex positions for the edge a fill keeps, batches for draw order, and rectangle sizes for the
 * slider. At the fixture's screen size one canvas unit is one pixel, so sizes and areas compare
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/slider.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

using ImageTest = UiFixture;

/// Area covered by a draw list's triangles, in screen pixels.
float Area(const UiDrawList& list) {
    float area = 0.0f;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        // Half the cross product of two edges is the triangle's area; the absolute value makes
        // winding irrelevant. Overlapping triangles would count twice, so the sum also catches
        // doubled geometry.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

UiDrawList Draw(World& world) {
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    UiDrawList list;
    UiTree::Build(elements, list);
    return list;
}

TEST_F(ImageTest, FillAmountCutsTheImage) {
    Image* img = ImageNode("Bar", nullptr, {200, 100});
    EXPECT_FLOAT_EQ(Area(Draw(world)), 200.0f * 100.0f);
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    for (Case c :
         {Case{Image::FillMethod::Horizontal, 0, 0.5f}, Case{Image::FillMethod::Horizontal, 1, 0.3f},
          Case{Image::FillMethod::Vertical, 0, 0.75f}, Case{Image::FillMethod::Radial360, 0, 0.25f},
          Case{Image::FillMethod::Radial360, 1, 1.0f}, Case{Image::FillMethod::Horizontal, 0, 0.0f}}) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        // The area must be the full 20000 times the amount: 0.75 leaves 15000, and 0 leaves
        // nothing. The slack is one square pixel.
        EXPECT_NEAR(Area(Draw(world)), 200.0f * 100.0f * c.amount, 1.0f);
    }
    // A radial fill sweeps an angle: on a square, every eighth of a turn covers an eighth of the area.
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(100.0f);
    // Five eighths is used with each origin and direction, so the sweep ends on a diagonal and
    // must cover 6250. On the 200 x 100 image this would not hold: the first 45 degrees from the
    // top centre cover 1250, not an eighth of 20000.
    img->fillMethod = Image::FillMethod::Radial360;
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            img->fillOrigin = origin;
            img->fillClockwise = clockwise;
            img->SetFillAmount(0.625f);
            EXPECT_NEAR(Area(Draw(world)), 100.0f * 100.0f * 0.625f, 1.0f) << origin << clockwise;
        }
    }
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 100.0f);
    // Horizontal from the right keeps the right edge.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->SetFillAmount(0.25f);
    UiDrawList list = Draw(world);
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : list.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The image spans x 440 to 640, so a quarter kept at the right runs from 590 to 640.
    EXPECT_FLOAT_EQ(maxX, 540.0f + 100.0f);
    EXPECT_FLOAT_EQ(minX, 540.0f + 50.0f);
    img->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

// Rounded corners cut the four corner squares down to quarter circles; the radius is held to half
// the shorter side, which makes a 100 x 100 image a disc.
TEST_F(ImageTest, CornerRadiusRoundsTheCorners) {
    Image* img = ImageNode("Button", nullptr, {200, 100});
    img->cornerRadius = 20.0f;
    const float pi = 3.14159265f;
    // Four 20 x 20 corner squares become four quarter circles, which together make one disc: 20000
    // - 0.858 * 400 is about 19657. The tolerance allows for arcs made of straight edges.
    float expected = 200.0f * 100.0f - (4.0f - pi) * 20.0f * 20.0f;
    EXPECT_NEAR(Area(Draw(world)), expected, expected * 0.002f);
    img->cornerRadius = 500.0f;
    // A radius of 500 is held to 50, leaving a 100 x 100 middle and two half discs, about 17854.
    float pill = 100.0f * 100.0f + pi * 50.0f * 50.0f;
    EXPECT_NEAR(Area(Draw(world)), pill, pill * 0.003f);
    // A horizontal fill rounds what is left of the bar.
    img->cornerRadius = 20.0f;
    img->type = Image::Type::Filled;
    img->SetFillAmount(0.5f);
    // The remaining 100 x 100 piece has all four corners rounded, the cut side included: about
    // 9657.
    float half = 100.0f * 100.0f - (4.0f - pi) * 20.0f * 20.0f;
    EXPECT_NEAR(Area(Draw(world)), half, half * 0.003f);
}

TEST_F(ImageTest, ImagesShareABatchUntilTheSpriteChanges) {
    ImageNode("A", nullptr, {10, 10});
    ImageNode("B", nullptr, {10, 10});
    ImageNode("C", nullptr, {10, 10})->SetSprite("Assets/UI/hand.png");
    ImageNode("D", nullptr, {10, 10});
    UiDrawList list = Draw(world);
    // D has the same sprite as A and B but cannot join their batch, since it would then be drawn
    // before C. The first batch holds two quads of six indices.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].sprite, 0);
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
    EXPECT_EQ(SpriteIds::Path(list.batches()[1].sprite), "Assets/UI/hand.png");
    EXPECT_EQ(list.batches()[2].sprite, 0);
}

TEST_F(ImageTest, SliderStretchesItsFillAndClampsItsValue) {
    GameObject* sliderObject = Node("Progress", nullptr, {400, 40});
    GameObject* area = Node("Fill Area", sliderObject, {0, 0});
    auto* areaRect = area->GetComponent<RectTransform>();
    areaRect->anchorMin = Vec2(0.0f);
    areaRect->anchorMax = Vec2(1.0f);
    GameObject* fill = Node("Fill", area, {0, 0});
    fill->AddComponent<Image>();
    auto* fillRect = fill->GetComponent<RectTransform>();
    fillRect->anchorMin = Vec2(0.0f);
    fillRect->anchorMax = Vec2(1.0f);

    auto* slider = sliderObject->AddComponent<Slider>();
    // The path is given from the slider's own object down through its children.
    slider->fillRect = "Fill Area/Fill";
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // 2.5 of 0 to 10 is a quarter, so the fill takes 100 of the 400 units its stretched parent
    // spans.
    EXPECT_FLOAT_EQ(fillRect->size().x, 100.0f);
    EXPECT_FLOAT_EQ(Area(Draw(world)), 100.0f * 40.0f);
    slider->SetValue(25.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_FLOAT_EQ(fillRect->size().x, 400.0f);
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

}  // namespace
}  // namespace engine::ui_test
