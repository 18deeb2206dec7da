/*
 * Checks where nodes land on the screen for given anchors, pivots, sizes and screen shapes, and
 * that the same fields can be read from content files. Positions run both ways: ScreenCorner takes
 * a rectangle corner out to pixels, while ScreenPointToLocalPointInRectangle brings a pixel back
 * into a node's own space. Screen y grows upwards, so (0, 0) is the bottom left. The fixture
 * supplies the canvas and world, except in the content test, which makes its own engine and sets
 * the screen size itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

// Picks a point of the node's local rectangle by fraction, (0, 0) being its bottom left and (1, 1)
// its top right, then maps it through the node's screen matrix.
Vec2 ScreenCorner(GameObject* go, Vec2 corner01) {
    auto* rt = go->GetComponent<RectTransform>();
    Rect r = rt->rect();
    return ToScreen(rt->ScreenMatrix(), r.min + r.size() * corner01);
}

void ExpectNear(Vec2 actual, Vec2 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPlaceNodesInTheCanvas) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Vec2 expectMin, expectMax;  // screen rectangle at 1080 x 1920, scale 1
    };
    // The pivot lands at the anchor plus the position: for the top right case (1080 - 10, 1920 -
    // 20) = (1070, 1900), from which the box reaches 100 left and 50 down. Where anchors differ,
    // sizeDelta is added to the span between them, so the stretched case is 1080 - 40 = 1040 wide
    // and 1920 - 100 = 1820 high.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935}, {590, 985}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {970, 1850}, {1070, 1900}},
        {"bottom left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {50, 25}, {0, 0}, {100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, {20, 50}, {1060, 1870}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {0, 1720}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = world.CreateObject(c.what);
        go->transform().SetParent(&canvasObject->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        ExpectNear(ScreenCorner(go, {0, 0}), c.expectMin);
        ExpectNear(ScreenCorner(go, {1, 1}), c.expectMax);
    }
}

TEST_F(RectTransformTest, CornerAnchoredNodeStaysInItsCornerWhenTheScreenChanges) {
    GameObject* go = Node("Badge", nullptr, {100, 50}, {-10, -20}, {1, 1}, {1, 1});
    canvas->matchWidthOrHeight = 0.0f;  // scale by width
    Screen::SetSize(540, 1200);         // half the reference width, a taller aspect
    float s = 0.5f;
    // Offsets and size shrink with the width while the anchor follows the real corner: the box
    // runs from (485, 1165) to (535, 1190). The taller aspect changes neither its size nor its
    // margins.
    ExpectNear(ScreenCorner(go, {1, 1}), {540 - 10 * s, 1200 - 20 * s});
    ExpectNear(ScreenCorner(go, {0, 0}), {540 - 110 * s, 1200 - 70 * s});
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeight) {
    Screen::SetSize(540, 1920);  // width ratio 0.5, height ratio 1
    canvas->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(540, 1920), 0.5f);
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(540, 1920), 1.0f);
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is a geometric mean, sqrt(0.5 * 1) or about 0.707, not the arithmetic 0.75.
    EXPECT_NEAR(canvas->ScaleFactor(540, 1920), std::sqrt(0.5f), 1e-6f);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(540, 1920), 1.0f);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointHonoursPivotAndScaling) {
    Screen::SetSize(540, 960);  // canvas scale 0.5
    // Pivot at the bottom-left corner, placed at the canvas centre (screen 270, 480).
    GameObject* go = Node("Panel", nullptr, {200, 100}, {0, 0}, {0.5f, 0.5f}, {0, 0});
    auto* rt = go->GetComponent<RectTransform>();
    Vec2 local;
    // Local points are measured from the pivot, and at scale 0.5 each screen pixel is two units,
    // so 50 right and 25 up give (100, 50).
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rt, {270 + 50, 480 + 25}, local));
    ExpectNear(local, {100, 50});
    // A point outside the rectangle still converts and returns true; callers must test for
    // containment themselves.
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rt, {270 - 5, 480}, local));
    ExpectNear(local, {-10, 0});

    // The canvas rectangle itself: its pivot is the screen centre.
    ASSERT_TRUE(
        ScreenPointToLocalPointInRectangle(*canvasObject->GetComponent<RectTransform>(), {0, 0}, local));
    ExpectNear(local, {-540, -960});

    // A node turned 90 degrees about z and scaled by 2.
    go->transform().SetLocalEulerAngles({0, 0, 90});
    go->transform().SetLocalScale({2, 2, 1});
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*rt, {270, 480 + 10}, local));
    ExpectNear(local, {10, 0});  // local x now points up the screen; 10 screen px = 20 canvas = 10 local

    // Seen edge-on there is no point to give.
    go->transform().SetLocalEulerAngles({0, 90, 0});
    // Turned 90 degrees about y, the node's plane holds the viewing direction, so no single point
    // on it lies under the pixel.
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*rt, {270, 480}, local));
}

TEST_F(RectTransformTest, FindsTheFirstActiveNodeOfAName) {
    GameObject* hidden = Node("StartButton", nullptr, {100, 100}, {-300, 0});
    hidden->SetActive(false);
    GameObject* panel = Node("Panel", nullptr, {400, 400}, {0, 300});
    Node("StartButton", panel, {100, 100}, {50, 0});
    std::optional<Vec2> p = UiTree::FindNodeScreenPoint(world, "StartButton");
    ASSERT_TRUE(p);
    // The inactive node comes first in the tree and would have given (240, 960). The answer adds
    // the panel's 300 up and the child's 50 right to the canvas centre.
    ExpectNear(*p, {540 + 50, 960 + 300});

    // A node of that name outside any canvas is no UI node.
    world.CreateObject("Loose");
    EXPECT_FALSE(UiTree::FindNodeScreenPoint(world, "Loose"));
    EXPECT_FALSE(UiTree::FindNodeScreenPoint(world, "Missing"));
}

TEST(RectTransformContent, ReadsFieldsFromContentAndNamesBadOnes) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("rw_ui_content_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before the loader opens it.
    std::ofstream(dir / "Form.json")
        << R"({"name": "Form", "components": [{"type": "Canvas", "sortingOrder": 3},
        {"type": "RectTransform"}], "children": [{"name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 80], "anchoredPosition": [0, -10]},
        {"type": "Image", "color": "#ff000080", "imageType": "Filled", "fillAmount": 0.25}]}]})";
    std::ofstream(dir / "Bad.json")
        << R"({"name": "Bad", "components": [{"type": "Image", "fillMethod": "Spiral"}]})";
    // The component types must be in the registry before the loader meets their names in the
    // content.
    RegisterUiComponents();
    Engine engine;
    ContentRoot root(dir);
    SceneLoader loader(root, ComponentRegistry::Instance());
    Screen::SetSize(1080, 1920);
    GameObject* form = loader.Instantiate("Form.json", engine.world(), nullptr, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetComponent<Canvas>()->sortingOrder, 3);
    GameObject* bar = form->transform().Find("Bar") ? &form->transform().Find("Bar")->gameObject() : nullptr;
    ASSERT_TRUE(bar);
    auto* rt = bar->GetComponent<RectTransform>();
    ExpectNear(rt->anchoredPosition(), {0, -10});
    // The anchors span the full width along the top edge, so the size is 1080 + 0 by 0 + 80, and
    // the top lies 10 below 1920.
    ExpectNear(rt->size(), {1080, 80});
    ExpectNear(ToScreen(rt->ScreenMatrix(), rt->rect().max), {1080, 1910});
    auto* img = bar->GetComponent<Image>();
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_NEAR(img->color.a, 128.0f / 255.0f, 1e-3f);

    try {
        loader.Instantiate("Bad.json", engine.world(), nullptr, nullptr);
        // Without this, a load that throws nothing would skip the catch block and the test would
        // pass.
        ADD_FAILURE() << "a bad fill method loaded";
    } catch (const ContentError& e) {
        // The message must name the file, the field and the rejected value, so that an author can
        // find the mistake in the content.
        EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fillMethod"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Spiral"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui_test
