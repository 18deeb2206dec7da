// The four forms opened from the shipped form files, driven by the game events they listen to.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"
#include "game/flow/game_events.h"
#include "game/flow/game_result_args.h"
#include "game/ui/fail_form.h"
#include "game/ui/game_form.h"
#include "game/ui/home_form.h"
#include "game/ui/success_form.h"
#include "ui_fixture.h"

namespace ZorSpace {
namespace {

using testing_ui::UiTest;

// Finds a node by name anywhere below the form. A missing node or Text gives a marker string, so a
// test fails with a readable difference instead of following a null pointer.
std::string TextOf(const framework::FormLogic& form, std::string_view node) {
    engine::Transform* t = form.transform().FindDeep(node);
    engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no label>";
}

int LitPips(const HomeForm& form) {
    int lit = 0;
    for (engine::Transform* pip : form.GunSpeedNode->transform().children())
        lit += pip->gameObject().activeSelf() ? 1 : 0;
    return lit;
}

// An empty reference counts as not shown. Expecting false therefore does not prove that the node
// was found; only expecting true does.
bool Shown(const engine::Ref<engine::GameObject>& node) {
    return node && node->activeSelf();
}

TEST(HomeFormPips, OnePipPerStepOfTheSpeedRoundedTowardZero) {
    struct Case {
        int speed, per, pips;
    };
    // The count is speed / per + 1 with integer division: 4 / 5 + 1 = 1, 9 / 5 + 1 = 2, and -3 / 5
    // is 0, which again gives 1. -5 / 5 + 1 leaves no pip. A per of 0 must not divide: a speed of
    // 3 then gives 4, as a per of 1 would.
    for (Case c : {Case{0, 5, 1}, Case{4, 5, 1}, Case{5, 5, 2}, Case{9, 5, 2}, Case{10, 5, 3}, Case{-3, 5, 1},
                   Case{-5, 5, 0}, Case{3, 0, 4}}) {
        EXPECT_EQ(HomeForm::PipCount(c.speed, c.per), c.pips) << c.speed << " per " << c.per;
    }
}

TEST_F(UiTest, HomeFormShowsTheLevelAndFollowsTheGunSpeedWhileOpen) {
    auto* home = Open<HomeForm>(UIFormId::HomeForm);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->StartButton);
    ASSERT_TRUE(home->GunSpeedNode);
    EXPECT_EQ(TextOf(*home, "LevelText"), "Level 1");
    EXPECT_EQ(TextOf(*home, "GunSpeed"), "Speed 2");
    engine::Transform* startLabel = home->StartButton->transform().FindDeep("Label");
    ASSERT_NE(startLabel, nullptr);
    EXPECT_EQ(startLabel->gameObject().GetComponent<engine::Text>()->text(), "Start");  // localised on init
    EXPECT_EQ(LitPips(*home), 1);

    // Fire only queues the event; the frame after it delivers it to the form. The other tests here
    // follow the same pattern.
    Fire<GunGameSpeedEvent>(12);
    Frames(1);
    EXPECT_EQ(TextOf(*home, "GunSpeed"), "Speed 12");
    EXPECT_EQ(LitPips(*home), 3);
    EXPECT_EQ(log.Count("info: 攻速更新了 ----------"), 1);
    Fire<GunGameSpeedEvent>(500);  // more pips than the row has: all of them
    Frames(1);
    EXPECT_EQ(LitPips(*home), static_cast<int>(home->GunSpeedNode->transform().childCount()));
    // The label pops on each change and settles back at its own size, however close the changes.
    engine::Transform& label = home->transform().FindDeep("GunSpeed")->gameObject().transform();
    // Half a second, long enough for the pops of both changes to finish.
    Frames(30);
    EXPECT_NEAR(label.localScale().x, 1.0f, 1e-5f);

    // Closing ends the subscription, so the label keeps its last text. The form object is still
    // there to be read after it has closed.
    UIExtension::CloseUIForm(GameEntry::UI, home);
    Fire<GunGameSpeedEvent>(0);
    Frames(1);
    EXPECT_EQ(TextOf(*home, "GunSpeed"), "Speed 500");  // closed: not listening
}

TEST_F(UiTest, GameFormHandHintHidesOnTheStepThatReachesThreeSeconds) {
    auto* form = Open<GameForm>(UIFormId::GameForm);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Shown(form->ARM));
    EXPECT_FALSE(Shown(form->TipsNode));
    Fire<GameHandTipsEvent>();
    Frames(1);  // the delivery frame's own update moves the hand once
    EXPECT_TRUE(Shown(form->ARM));
    EXPECT_TRUE(Shown(form->TipsNode));
    // The delivery frame has already used a little of the three seconds; starting over makes the
    // steps below add up exactly.
    form->ShowGameTips();  // again: the 3 s start over, the phase goes on
    float phaseX = form->curHandXR;
    EXPECT_GT(phaseX, 0.0f);
    // Five steps come to 2.5 s, still short of the limit; the sixth, after the loop, reaches 3.0 s
    // and hides the hint.
    for (int i = 0; i < 5; ++i) {
        form->UpdataGameTips(0.5f);
        EXPECT_TRUE(form->ShowHandTips) << i;
    }
    form->UpdataGameTips(0.5f);
    EXPECT_FALSE(form->ShowHandTips);
    EXPECT_FALSE(Shown(form->TipsNode));
    EXPECT_FALSE(Shown(form->LableTips));
    // Six steps and not five: the step that hides the hint still moves the hand first. That is 6 *
    // 0.5 * 200 = 600 degrees.
    EXPECT_FLOAT_EQ(form->curHandXR, phaseX + 6 * 0.5f * 200.0f);
    EXPECT_FLOAT_EQ(form->curHanfYR, 2.0f * form->curHandXR);
    engine::Vec3 hand = form->HandImage->transform().localPosition();
    // 57.29578 is the number of degrees in a radian. With y running at twice the phase of x, the
    // hand draws a figure of eight 214.5 to each side and 96.5 up and down.
    EXPECT_NEAR(hand.x, 214.5f * std::cos(form->curHandXR / 57.29578f), 1e-3f);
    EXPECT_NEAR(hand.y, 96.5f * std::sin(form->curHanfYR / 57.29578f), 1e-3f);
    form->UpdataGameTips(0.5f);  // hidden: the hand stays
    EXPECT_EQ(form->HandImage->transform().localPosition(), hand);
}

TEST_F(UiTest, GameFormKeepsTheFirstLiveArmTargetAndBlinksOnlyWhileFiring) {
    auto* form = Open<GameForm>(UIFormId::GameForm);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Shown(form->FireImageT));
    engine::GameObject* first = engine.world().CreateObject("ArmPoint");
    engine::GameObject* second = engine.world().CreateObject("OtherArmPoint");
    // False means firing: the fire image shows and its blink sequence plays.
    Fire<GameArmEvenet>(false, &first->transform());
    Frames(1);
    EXPECT_EQ(form->Target.Get(), first);
    EXPECT_TRUE(Shown(form->FireImageT));
    EXPECT_TRUE(form->Sequence.IsPlaying());
    // The flag of this event is applied although its transform is not taken: the target stays the
    // first while the blinking stops.
    Fire<GameArmEvenet>(true, &second->transform());
    Frames(1);
    EXPECT_EQ(form->Target.Get(), first);
    EXPECT_FALSE(Shown(form->FireImageT));
    EXPECT_FALSE(form->Sequence.IsPlaying());

    // Once the target is destroyed, its place counts as free and the next event may fill it. The
    // frame lets the destruction take effect first.
    engine.world().Destroy(first);
    Frames(1);
    Fire<GameArmEvenet>(true, &second->transform());
    Frames(1);
    EXPECT_EQ(form->Target.Get(), second);
}

TEST_F(UiTest, GameFormBossBarShowsAboveZeroAndEasesATenthAFrame) {
    auto* form = Open<GameForm>(UIFormId::GameForm);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Shown(form->m_HPtarget));
    Fire<GameBossHpEvent>(0.5f);
    Frames(1);
    EXPECT_TRUE(Shown(form->m_HPtarget));
    EXPECT_FLOAT_EQ(form->RushProgress, 0.5f);
    float before = form->HpBar->fillAmount();
    Frames(1, 0.2f);  // the step does not depend on the frame time
    // Each frame covers a tenth of what is left, so this frame of 0.2 s moves the bar no further
    // than a short one: from 0.05 it would go to 0.095.
    EXPECT_NEAR(form->HpBar->fillAmount(), before + (0.5f - before) * 0.1f, 1e-6f);
    Fire<GameBossHpEvent>(0.0f);
    Frames(1);
    EXPECT_FALSE(Shown(form->m_HPtarget));
    // The fill goes on easing while the bar is hidden. After 120 frames less than a
    // hundred-thousandth of the distance is left.
    Frames(120);
    EXPECT_NEAR(form->HpBar->fillAmount(), 0.0f, 1e-3f);
}

TEST_F(UiTest, SuccessFormCountsPastItsSlotsAndShowsTheLastPanelAsked) {
    auto* form = Open<SuccessForm>(UIFormId::SuccessForm, std::make_shared<GameResultArgs>(true));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->m_ResultArgs);
    EXPECT_TRUE(form->m_ResultArgs->SuccessGame());
    ASSERT_EQ(form->m_Transforms.size(), 10u);
    EXPECT_EQ(form->SuccessRade->text(), "0");
    EXPECT_FALSE(Shown(form->Panel1));
    EXPECT_FALSE(Shown(form->Panel2));

    for (int i = 0; i < 3; ++i)
        Fire<NpcSurvivalEvent>();
    Frames(1);
    // Each survivor adds a tenth and lights the next mark, so three give "0.3" and marks 0 to 2.
    EXPECT_EQ(form->SuccessRade->text(), "0.3");
    EXPECT_TRUE(Shown(form->m_Transforms[2]));
    EXPECT_FALSE(Shown(form->m_Transforms[3]));
    for (int i = 0; i < 8; ++i)
        Fire<NpcSurvivalEvent>();
    Frames(1);
    // Eleven survivors for ten marks: the count and the text go on while the marks stop at the
    // last one.
    EXPECT_EQ(form->Survival, 11);
    EXPECT_EQ(form->SuccessRade->text(), "1.1");
    for (const auto& mark : form->m_Transforms)
        EXPECT_TRUE(Shown(mark));

    // Both events arrive in the same frame, in the order they were fired, so Panel1 comes last and
    // turns Panel2 off.
    Fire<GamenEndEvent>(GamenEndEvent::OpenType::Panel2);
    Fire<GamenEndEvent>(GamenEndEvent::OpenType::Panel1);
    Frames(1);
    EXPECT_TRUE(Shown(form->Panel1));
    EXPECT_FALSE(Shown(form->Panel2));
    Fire<GamenEndEvent>(static_cast<GamenEndEvent::OpenType>(7));  // unknown: nothing changes
    Frames(1);
    EXPECT_TRUE(Shown(form->Panel1));
    Fire<GamenEndEvent>(GamenEndEvent::OpenType::None);
    Frames(1);
    EXPECT_FALSE(Shown(form->Panel1));
    EXPECT_FALSE(Shown(form->Panel2));

    // Reopened without a result: the count starts again and no result is handed on.
    UIExtension::CloseUIForm(GameEntry::UI, form);
    form = Open<SuccessForm>(UIFormId::SuccessForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Survival, 0);
    EXPECT_FALSE(form->m_ResultArgs);
    EXPECT_EQ(form->SuccessRade->text(), "0");
    for (const auto& mark : form->m_Transforms)
        EXPECT_FALSE(Shown(mark));
}

TEST_F(UiTest, SuccessFormSpinsItsRaysTenDegreesASecond) {
    auto* form = Open<SuccessForm>(UIFormId::SuccessForm);
    ASSERT_NE(form, nullptr);
    engine::Vec3 before = form->RotateBG->transform().localEulerAngles();
    Frames(60);
    engine::Vec3 after = form->RotateBG->transform().localEulerAngles();
    // Adding 360 before the remainder keeps the result right when the angle wraps: from 355 to 5
    // gives 10, not -350.
    EXPECT_NEAR(std::fmod(after.z - before.z + 360.0f, 360.0f), 10.0f, 0.2f);
}

TEST_F(UiTest, FailFormKeepsTheResultItWasOpenedWith) {
    auto* form = Open<FailForm>(UIFormId::FailForm, std::make_shared<GameResultArgs>(false));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->m_NextBtn);
    ASSERT_TRUE(form->m_ResultArgs);
    EXPECT_FALSE(form->m_ResultArgs->SuccessGame());
    UIExtension::CloseUIForm(GameEntry::UI, form);
    // User data of another type is treated like none: the form opens, holds no result and logs no
    // error.
    struct NotAResult final : framework::UserData {};
    form = Open<FailForm>(UIFormId::FailForm, std::make_shared<NotAResult>());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->m_ResultArgs);
    EXPECT_EQ(log.Count("error"), 0);
}

// The mouse and a finger reach the start button through the UI's pointer events alike: a press
// dragged off and released still clicks; a right-button press does nothing.
TEST_F(UiTest, TheMouseAndAFingerClickTheStartButtonTheSameWay) {
    auto* home = Open<HomeForm>(UIFormId::HomeForm);
    ASSERT_NE(home, nullptr);
    int clicks = 0;
    // Adding a click listener replaces the one before, so a click here only counts and does not
    // run what the form had set.
    home->StartButton->AddClickListen([&clicks] { ++clicks; });
    auto centre = engine::UiTree::FindNodeScreenPoint(engine.world(), "StartButton");
    ASSERT_TRUE(centre.has_value());
    const engine::Vec2 off(20.0f, 1800.0f);
    // The test feeds its own event system and runs no engine frames, so each pointer event comes
    // from a step below.
    engine::EventSystem events;
    auto step = [&](auto&& input) {
        // Starts a new input frame before the change, so that Process sees just this step's press,
        // move or release.
        engine::Input::BeginFrame();
        input();
        events.Process(engine.world());
    };

    step([&] { engine::Input::SetMousePosition(*centre); });
    step([&] { engine::Input::SetMouseButton(1, true); });  // right button
    step([&] { engine::Input::SetMouseButton(1, false); });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(home->StartButton->BtnDown);

    step([&] { engine::Input::SetMouseButton(0, true); });
    EXPECT_TRUE(home->StartButton->BtnDown);
    step([&] { engine::Input::SetMousePosition(off); });
    step([&] { engine::Input::SetMouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
    // The release happened away from the button and still leaves it at the hover alpha, as when
    // the handlers are called directly.
    EXPECT_FLOAT_EQ(home->StartButton->Group()->alpha, CommonButton::OnHoverAlpha);

    // The finger lands without an earlier move, so the press itself has to find the button.
    step([&] { engine::Input::TouchDown(0, *centre); });
    step([&] { engine::Input::TouchMove(0, off); });
    step([&] { engine::Input::TouchUp(0, off); });
    EXPECT_EQ(clicks, 2);
    // Input is static; a new frame keeps the last touch release from being seen by the next test.
    engine::Input::BeginFrame();
}

}  // namespace
}  // namespace ZorSpace
