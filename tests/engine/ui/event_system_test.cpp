#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "ui_fixture.h"

namespace engine::ui_test {
namespace {

/// Writes "<object>.<event>:<button>" for every pointer event it hears.
struct PointerLog : Component, PointerHandler {
    explicit PointerLog(std::vector<std::string>* log) : log_(log) {}
    void Note(const char* what, const PointerEventData& e) {
        log_->push_back(gameObject()->name() + "." + what + ":" + std::to_string(static_cast<int>(e.button)));
    }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    std::vector<std::string>* log_;
};

class EventSystemTest : public UiFixture {
protected:
    // Each frame: input first (as a source would), then dispatch.
    void Frame() { events.Process(world); }
    void Mouse(Vec2 p) {
        Input::BeginFrame();
        Input::SetMousePosition(p);
    }
    GameObject* Button(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
        Image* img = ImageNode(name, parent, {200, 100}, position);
        img->gameObject()->AddComponent<PointerLog>(&log);
        return img->gameObject();
    }

    EventSystem events;
    std::vector<std::string> log;
};

// Canvas centre is screen (540, 960) at 1080 x 1920.
TEST_F(EventSystemTest, TopmostTargetIsHitFirst) {
    std::vector<UiElement> elements;
    GameObject* under = ImageNode("Under", nullptr, {400, 400})->gameObject();
    GameObject* over = ImageNode("Over", nullptr, {100, 100})->gameObject();
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), over);  // later sibling draws on top
    EXPECT_EQ(UiTree::Raycast(elements, {540 + 100, 960}), under);
    EXPECT_EQ(UiTree::Raycast(elements, {10, 10}), nullptr);

    over->GetComponent<Image>()->raycastTarget = false;
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), under);

    // A text label is no target unless asked; an inactive node is not there at all.
    Node("Label", nullptr, {400, 400})->AddComponent<Text>()->SetText("Hi");
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), under);
    under->SetActive(false);
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), nullptr);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    GameObject* back = ImageNode("Back", nullptr, {300, 300})->gameObject();
    GameObject* second = world.CreateObject("Popup");
    second->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* front = ImageNode("Front", second, {300, 300})->gameObject();
    canvas->sortingOrder = 1;

    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].graphic->gameObject(), back);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), front);

    canvas->sortingOrder = 9;
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), back);
}

TEST_F(EventSystemTest, CanvasLayersGoBySortingOrderThenHierarchy) {
    // The fixture's canvas (order 0) holds "Base"; canvases of equal order keep their place among the
    // roots, and a nested canvas drawn on its own comes after its parent's canvas of the same order.
    ImageNode("Base", nullptr, {10, 10});
    struct Layer {
        const char* name;
        int order;
        bool nested;
    };
    const Layer made[] = {{"High", 2, false}, {"Low", -1, false}, {"HighToo", 2, false}, {"Inner", 0, true}};
    for (const Layer& l : made) {
        GameObject* root = world.CreateObject(std::string(l.name) + "Canvas");
        if (l.nested)
            root->transform().SetParent(&canvasObject->transform(), false);
        Canvas* c = root->AddComponent<Canvas>();
        c->sortingOrder = l.order;
        c->overrideSorting = l.nested;
        root->AddComponent<RectTransform>();
        ImageNode(l.name, root, {10, 10});
    }
    std::vector<UiElement> elements;
    for (int pass = 0; pass < 2; ++pass) {  // the second walk reuses what the first kept
        UiTree::Collect(world, elements);
        std::vector<std::string> names;
        for (const UiElement& e : elements)
            names.push_back(e.graphic->gameObject()->name());
        EXPECT_EQ(names, (std::vector<std::string>{"Low", "Base", "Inner", "High", "HighToo"}));
    }
}

TEST_F(EventSystemTest, PlacementFollowsTheScreenSize) {
    GameObject* button = ImageNode("Button", nullptr, {200, 100})->gameObject();
    std::vector<UiElement> elements;
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), button);
    Screen::SetSize(540, 960);  // half the reference size: the canvas centre moves to (270, 480)
    UiTree::Collect(world, elements);
    EXPECT_EQ(UiTree::Raycast(elements, {540, 960}), nullptr);
    EXPECT_EQ(UiTree::Raycast(elements, {270, 480}), button);
    EXPECT_EQ(UiTree::Raycast(elements, {270 + 60, 480}), nullptr);  // 200 units wide is 100 pixels
}

TEST_F(EventSystemTest, PressDragOffAndReleaseSendsUpToThePressedObject) {
    Button("Start", {0, 0});
    Button("Other", {0, 400});
    Mouse({540, 960});
    Frame();
    Input::SetMouseButton(0, true);
    Frame();
    Mouse({540, 960 + 400});  // dragged onto the other button, still pressed
    Frame();
    Mouse({540, 960 + 400});
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Start.enter:0", "Start.down:0", "Start.exit:0", "Other.enter:0",
                                             "Start.up:0"}));
}

TEST_F(EventSystemTest, OtherButtonsArriveWithTheirButton) {
    Button("Start", {0, 0});
    Mouse({540, 960});
    Input::SetMouseButton(1, true);
    Frame();
    Mouse({540, 960});
    Input::SetMouseButton(1, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Start.enter:0", "Start.down:1", "Start.up:1"}));
}

TEST_F(EventSystemTest, PressBubblesToTheNearestHandlerAndEnterReachesAncestors) {
    GameObject* button = Button("Button", {0, 0});
    ImageNode("Icon", button, {50, 50});  // no handler; hit first, press goes to the button
    Mouse({540, 960});
    Input::SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Button.enter:0", "Button.down:0"}));
    log.clear();
    // Moving from the icon onto the button's own area leaves the button hovered: no exit.
    Mouse({540 + 80, 960});
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, TouchesAreLeftButtonPointersOfTheirOwn) {
    Button("A", {0, 0});
    Button("B", {0, 400});
    Input::BeginFrame();
    Input::TouchDown(3, {540, 960});
    Input::TouchDown(4, {540, 1360});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter:0", "A.down:0", "B.enter:0", "B.down:0"}));
    log.clear();
    Input::BeginFrame();
    Input::TouchUp(3, {540, 1360});  // released over B
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A.exit:0", "B.enter:0", "A.up:0", "B.exit:0"}));
    log.clear();

    // A touch that begins and ends within one frame still presses and releases.
    Input::BeginFrame();
    Input::BeginFrame();
    Input::TouchUp(4, {540, 1360});
    Frame();
    Input::BeginFrame();
    Input::TouchDown(7, {540, 960});
    Input::TouchUp(7, {540, 960});
    Frame();
    EXPECT_EQ(
        log, (std::vector<std::string>{"B.up:0", "B.exit:0", "A.enter:0", "A.down:0", "A.up:0", "A.exit:0"}));
}

TEST_F(EventSystemTest, DestroyedPressTargetGetsNothing) {
    GameObject* button = Button("Gone", {0, 0});
    Mouse({540, 960});
    Input::SetMouseButton(0, true);
    Frame();
    world.Destroy(button);
    engine.Frame(0.016f);  // the destruction happens at the frame's end
    Mouse({540, 960});
    Input::SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Gone.enter:0", "Gone.down:0"}));
}

}  // namespace
}  // namespace engine::ui_test
