#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

using UiTreeTest = UiFixture;

bool SamePlacement(const UiPlacement& a, const UiPlacement& b) {
    return std::memcmp(&a.matrix, &b.matrix, sizeof(Mat4)) == 0 && a.size == b.size && a.pivot == b.pivot;
}

// The targets are Collect's raycastable elements, in its order and placed alike to the bit, through
// groups that block nothing (and one below that blocks again), graphics that are no target, disabled
// or inactive, canvases drawn as layers of their own in another order than they were made, and
// targets deep under turned and scaled nodes.
TEST_F(UiTreeTest, TargetsAreCollectsRaycastableElementsPlacedAlike) {
    GameObject* panel = Node("Panel", nullptr, {600, 800}, {40, -30});
    panel->transform().SetLocalEulerAngles({0, 0, 12});
    panel->transform().SetLocalScale({1.5f, 0.75f, 1});
    ImageNode("Backdrop", panel, {600, 800})->raycastTarget = false;
    GameObject* row = Node("Row", panel, {500, 100}, {0, 200}, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f));
    Image* button = ImageNode("Button", Node("Holder", row, {200, 80}, {-100, 0}), {180, 60}, {5, 5});
    ImageNode("Off", row, {50, 50})->SetEnabled(false);
    ImageNode("Hidden", row, {50, 50})->gameObject()->SetActive(false);

    GameObject* glass = Node("Glass", nullptr, {1080, 1920});
    glass->AddComponent<Image>();
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ImageNode("Through", glass, {100, 100});
    GameObject* island = Node("Island", glass, {300, 300}, {0, -400});
    auto* islandGroup = island->AddComponent<CanvasGroup>();
    islandGroup->ignoreParentGroups = true;
    Image* islandButton = ImageNode("IslandButton", island, {120, 120}, {30, 30});

    GameObject* popup = Node("Popup", panel, {400, 400}, {0, -100});
    auto* popupCanvas = popup->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 3;
    Image* popupButton = ImageNode("PopupButton", Node("Inset", popup, {300, 300}, {20, 20}), {100, 50});

    // A root canvas made last but drawn first: below the others whatever order the canvases came in.
    GameObject* back = world.CreateObject("Back");
    back->AddComponent<Canvas>()->sortingOrder = -1;
    back->AddComponent<RectTransform>();
    Image* backButton = ImageNode("BackButton", back, {100, 100}, {-200, 300});

    std::vector<UiElement> all, targets;
    UiTree::Collect(world, all);
    UiTree::CollectTargets(world, targets);
    std::vector<const UiElement*> expected;
    for (const UiElement& e : all) {
        if (e.raycastable)
            expected.push_back(&e);
    }
    // The back canvas's button, the button, the island's button, then the popup's on top.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(expected[0]->graphic, backButton);
    EXPECT_EQ(expected[1]->graphic, button);
    EXPECT_EQ(expected[2]->graphic, islandButton);
    EXPECT_EQ(expected[3]->graphic, popupButton);
    ASSERT_EQ(targets.size(), expected.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i].graphic, expected[i]->graphic) << i;
        EXPECT_TRUE(targets[i].raycastable) << i;
        EXPECT_TRUE(SamePlacement(targets[i].place, expected[i]->place)) << i;
    }
    // A group that stops blocking takes its targets out of both.
    islandGroup->blocksRaycasts = false;
    UiTree::CollectTargets(world, targets);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[2].graphic, popupButton);
    // Targets under one canvas alone come as that canvas has them.
    back->SetActive(false);
    popup->SetActive(false);
    UiTree::CollectTargets(world, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].graphic, button);
}

}  // namespace
}  // namespace engine::ui_test
