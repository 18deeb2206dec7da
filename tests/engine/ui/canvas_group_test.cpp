/*
 * Checks that alpha and pointer blocking set on a parent node reach the images beneath it. The
 * tests build small node trees on the fixture's canvas, change group settings, then read the
 * result both from EffectiveAlpha and from vertices built through UiTree::Collect. Each change is
 * followed by a new collect, so the lists reflect the current settings.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

using CanvasGroupTest = UiFixture;

// Gives the alpha of the first vertex, 0 when the image is collected but builds no vertices, and
// -1 when it is not collected.
float DrawnAlpha(World& world, Image* img) {
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    for (const UiElement& e : elements) {
        if (e.graphic != img)
            continue;
        UiDrawList list;
        e.graphic->Build(list, e.place, e.alpha);
        return list.vertices().empty() ? 0.0f : list.vertices()[0].color.a;
    }
    return -1.0f;  // not drawn
}

TEST_F(CanvasGroupTest, AlphaMultipliesThroughNestedGroups) {
    GameObject* outer = Node("Outer", nullptr, {500, 500});
    GameObject* inner = Node("Inner", outer, {400, 400});
    Image* img = ImageNode("Leaf", inner, {100, 100});
    img->color = Vec4(1, 1, 1, 0.8f);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;

    // The groups give 0.5 * 0.5 = 0.25; the image's own 0.8 enters only when drawn, giving 0.2.
    EXPECT_FLOAT_EQ(EffectiveAlpha(*img->gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(DrawnAlpha(world, img), 0.8f * 0.25f);

    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(EffectiveAlpha(*img->gameObject()), 0.5f);
    EXPECT_FLOAT_EQ(DrawnAlpha(world, img), 0.8f * 0.5f);

    innerGroup->ignoreParentGroups = false;
    innerGroup->SetEnabled(false);  // a disabled group does nothing
    EXPECT_FLOAT_EQ(DrawnAlpha(world, img), 0.8f * 0.5f);

    outer->GetComponent<CanvasGroup>()->alpha = 0.0f;  // fully faded: nothing drawn
    // Expecting 0, not -1, means the image is still collected.
    EXPECT_FLOAT_EQ(DrawnAlpha(world, img), 0.0f);
}

TEST_F(CanvasGroupTest, GroupThatBlocksNothingLetsPointersThrough) {
    Image* below = ImageNode("Below", nullptr, {300, 300});
    GameObject* overlay = Node("Overlay", nullptr, {1080, 1920});
    overlay->AddComponent<Image>();
    auto* group = overlay->AddComponent<CanvasGroup>();
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), overlay);
    group->blocksRaycasts = false;
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), below->gameObject());
}

}  // namespace
}  // namespace engine::ui_test
