/*
 * Drives a button by calling its pointer handlers directly, with no event system between, and
 * checks the alpha of its canvas group, the order in which its listeners run and the offset of its
 * face. A press or release changes the alpha at once, while the hover and exit fades need engine
 * frames, so tests advance time where a fade matters. The fixture's listeners write their names
 * into one shared list, which shows both what ran and in which order.
 */
#include "game/ui/common_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "libs/tween/tween_manager.h"

namespace ZorSpace {
namespace {

class CommonButtonTest : public ::testing::Test {
protected:
    CommonButtonTest() {
        go = engine.world().CreateObject("Button");
        button = go->AddComponent<CommonButton>();
        button->AddClickListen([this] { calls.push_back("click"); });
        button->AddOnPointerUpListen([this] { calls.push_back("up"); });
        button->AddOnPointerDownListen([this] { calls.push_back("down"); });
        button->AddOnPointerEnterListen([this] { calls.push_back("enter"); });
        button->AddOnPointerExitListen([this] { calls.push_back("exit"); });
    }
    static engine::PointerEventData Pointer(engine::PointerButton b = engine::PointerButton::Left) {
        engine::PointerEventData e;
        e.button = b;
        return e;
    }
    float Alpha() const { return button->Group()->alpha; }
    // Runs whole frames of a sixtieth of a second until their sum reaches s, so 0.5 takes about
    // thirty.
    void Seconds(float s) {
        for (float t = 0.0f; t < s; t += 1.0f / 60.0f)
            engine.Frame(1.0f / 60.0f);
    }

    engine::Engine engine;
    engine::GameObject* go = nullptr;
    CommonButton* button = nullptr;
    std::vector<std::string> calls;
};

// The test adds no CanvasGroup itself, so the group has to come with the button.
TEST_F(CommonButtonTest, TakesTheCanvasGroupOfItsNode) {
    ASSERT_NE(button->Group(), nullptr);
    EXPECT_EQ(button->Group(), go->GetComponent<engine::CanvasGroup>());
    EXPECT_FALSE(button->BtnDown);
}

// Press, drag off and release: the click still fires, before the up listeners; the exit fade ran.
TEST_F(CommonButtonTest, APressDraggedOffStillClicksOnRelease) {
    button->OnPointerEnter(Pointer());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), CommonButton::OnHoverAlpha);
    button->OnPointerDown(Pointer());
    EXPECT_FLOAT_EQ(Alpha(), CommonButton::OnClickAlpha);
    EXPECT_TRUE(button->BtnDown);
    button->OnPointerExit(Pointer());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    button->OnPointerUp(Pointer());
    // The release puts the hover alpha back without a frame, even though the pointer has already
    // left.
    EXPECT_FLOAT_EQ(Alpha(), CommonButton::OnHoverAlpha);
    EXPECT_FALSE(button->BtnDown);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "exit", "click", "up"}));
}

// A click needs BtnDown from an earlier press; the up listener does not.
TEST_F(CommonButtonTest, AReleaseWithoutAPressDoesNotClick) {
    button->OnPointerUp(Pointer());
    EXPECT_EQ(calls, (std::vector<std::string>{"up"}));
}

// A hover fade still running when the press comes is left to run.
TEST_F(CommonButtonTest, APressDoesNotStopTheHoverFade) {
    button->OnPointerEnter(Pointer());
    button->OnPointerDown(Pointer());
    // The press writes its alpha at once, then the running fade writes over it and ends on the
    // hover value while the button is still held.
    EXPECT_FLOAT_EQ(Alpha(), CommonButton::OnClickAlpha);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), CommonButton::OnHoverAlpha);
}

TEST_F(CommonButtonTest, OtherButtonsChangeNothing) {
    for (auto b : {engine::PointerButton::Right, engine::PointerButton::Middle}) {
        button->OnPointerEnter(Pointer(b));
        button->OnPointerDown(Pointer(b));
        button->OnPointerExit(Pointer(b));
        button->OnPointerUp(Pointer(b));
    }
    // Half a second gives a fade started by mistake the time to show in the alpha.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(button->BtnDown);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CommonButtonTest, AListenerReplacesTheOneBeforeAndDisablingRestoresFullAlpha) {
    int second = 0;
    button->AddClickListen([&second] { ++second; });
    button->OnPointerDown(Pointer());
    button->OnPointerUp(Pointer());
    EXPECT_EQ(second, 1);
    // No "click" here: the fixture's own click listener was dropped when the second one was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    go->SetActive(false);
    // No frame runs after SetActive, so the alpha is reset by the disabling itself and not by a
    // fade.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(CommonButtonTest, TheFaceSinksWhileHeldAndComesBack) {
    engine::GameObject* face = engine.world().CreateObject("Face");
    face->transform().SetParent(&go->transform(), false);
    face->transform().SetLocalPosition({0.0f, 8.0f, 0.0f});
    button->Face = engine::Ref<engine::GameObject>(face);
    button->PressDepth = 10.0f;
    button->OnPointerDown(Pointer());
    button->OnPointerDown(Pointer());  // a second down does not sink it further
    // 8 - 10 = -2; sinking twice would give -12.
    EXPECT_FLOAT_EQ(face->transform().localPosition().y, -2.0f);
    button->OnPointerUp(Pointer());
    EXPECT_FLOAT_EQ(face->transform().localPosition().y, 8.0f);
    button->OnPointerDown(Pointer());
    // No release arrives in this case, so disabling has to lift the face by itself.
    go->SetActive(false);  // closing the form while held
    EXPECT_FLOAT_EQ(face->transform().localPosition().y, 8.0f);
}

}  // namespace
}  // namespace ZorSpace
