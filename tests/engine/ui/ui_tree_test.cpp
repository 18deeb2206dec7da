#include "engine/ui/ui_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

// Enabled graphics of active objects under `t`.
int CountEnabledGraphics(const Transform& t) {
    std::vector<Graphic*> graphics;
    t.gameObject().GetComponents(graphics);
    int n = static_cast<int>(std::count_if(graphics.begin(), graphics.end(),
                                           [](const Graphic* g) { return g->isActiveAndEnabled(); }));
    for (const Transform* child : t.children())
        n += CountEnabledGraphics(*child);
    return n;
}

class UiTreeTest : public UiFixture {
public:
    /// The targets are `expected` alone (none when null), and the live list is the world's enabled graphics.
    void Check(const Graphic* expected) {
        std::vector<UiElement> targets;
        UiTree::CollectTargets(world, targets);
        if (expected) {
            ASSERT_EQ(targets.size(), 1u);
            EXPECT_EQ(targets[0].graphic, expected);
        } else {
            EXPECT_TRUE(targets.empty());
        }
        int enabled = 0;
        for (const auto& scene : world.scenes()) {
            for (const Transform* root : scene->RootTransforms())
                enabled += CountEnabledGraphics(*root);
        }
        const auto& live = Graphic::Live();
        EXPECT_EQ(std::count_if(live.begin(), live.end(),
                                [this](const Graphic* g) { return &g->world() == &world; }),
                  enabled);
    }
};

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

// Every way a graphic comes to take pointers makes it a target at once: the frames with none skip the
// walk, so a change the skip missed would leave a button that cannot be pressed. Each case starts with
// no target anywhere and ends with one; the live list then holds exactly the enabled graphics.
TEST_F(UiTreeTest, EveryWayAGraphicBecomesATargetIsSeen) {
    struct Case {
        const char* name;
        std::function<Graphic*()> make;
    };
    const std::vector<Case> cases = {
        {"raycastTarget set",
         [this] {
             Image* img = ImageNode("Button", nullptr, {100, 100});
             img->raycastTarget = false;
             Check(nullptr);
             img->raycastTarget = true;
             return img;
         }},
        {"component enabled",
         [this] {
             Image* img = ImageNode("Button", nullptr, {100, 100});
             img->SetEnabled(false);
             Check(nullptr);
             img->SetEnabled(true);
             return img;
         }},
        {"ancestor activated",
         [this] {
             GameObject* panel = Node("Panel", nullptr, {400, 400});
             Image* img = ImageNode("Button", panel, {100, 100});
             panel->SetActive(false);
             Check(nullptr);
             panel->SetActive(true);
             return img;
         }},
        {"added at run time",
         [this] {
             GameObject* node = Node("Button", nullptr, {100, 100});
             Check(nullptr);
             return static_cast<Graphic*>(node->AddComponent<Image>());
         }},
        {"moved under a canvas",
         [this] {
             GameObject* loose = world.CreateObject("Loose");
             Image* img = ImageNode("Button", loose, {100, 100});
             Check(nullptr);
             img->transform().SetParent(&canvasObject->transform(), false);
             return img;
         }},
        {"canvas enabled",
         [this] {
             Image* img = ImageNode("Button", nullptr, {100, 100});
             canvas->SetEnabled(false);
             Check(nullptr);
             canvas->SetEnabled(true);
             return img;
         }},
        {"set among others that went",
         [this] {
             std::vector<Image*> images;
             for (const char* name : {"A", "B", "C", "D"}) {
                 images.push_back(ImageNode(name, nullptr, {100, 100}));
                 images.back()->raycastTarget = false;
             }
             world.DestroyImmediate(images[0]->gameObject());
             images[3]->SetEnabled(false);
             world.DestroyImmediate(images[2]->gameObject());
             Check(nullptr);
             images[1]->raycastTarget = true;
             return images[1];
         }},
        {"copied, the original gone",
         [this] {
             Image* original = ImageNode("Button", nullptr, {100, 100});
             GameObject* copy = world.Clone(*original->gameObject(), &canvasObject->transform());
             world.DestroyImmediate(original->gameObject());
             return copy->GetComponent<Graphic>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Transform* child : std::vector<Transform*>(canvasObject->transform().children()))
            world.DestroyImmediate(&child->gameObject());
        canvas->SetEnabled(true);
        Check(c.make());
    }
}

}  // namespace
}  // namespace engine::ui_test
