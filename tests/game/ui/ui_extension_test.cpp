/*
 * Checks the helpers that open, find and close forms by their table id, the routines that ease an
 * alpha, a fill or a slider over time, and the setting of localised labels. Form tests go through
 * the shipped form table, so their ids have to match its rows. The easing routines need a
 * component to run on and engine frames to advance them, which the tests supply with an empty
 * component and chosen frame times.
 */
#include "game/ui/ui_extension.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/success_form.h"
#include "ui_fixture.h"

namespace ZorSpace {
namespace {

using testing_ui::UiTest;

// Has no behaviour of its own; it is there because StartRoutine needs a component to run on.
class Runner final : public engine::Component {};

TEST_F(UiTest, ASingleCopyFormOpensOnceAndAMissingRowOpensNothing) {
    auto first = UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuccessForm);
    ASSERT_TRUE(first.has_value());
    // No frame has run, so the form does not exist yet; a load in progress is enough to refuse a
    // second copy.
    EXPECT_FALSE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuccessForm).has_value());  // still loading
    Frames(3);
    EXPECT_FALSE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuccessForm).has_value());  // open
    // 102 is the id of the SuccessForm row, as the cast below confirms.
    EXPECT_TRUE(UIExtension::HasUIForm(GameEntry::UI, 102));
    EXPECT_TRUE(UIExtension::HasUIForm(GameEntry::UI, 102, "Default"));
    EXPECT_FALSE(UIExtension::HasUIForm(GameEntry::UI, 102, "NoSuchGroup"));
    auto* form = dynamic_cast<SuccessForm*>(UIExtension::GetUIForm(GameEntry::UI, 102));
    ASSERT_NE(form, nullptr);
    UIExtension::CloseUIForm(GameEntry::UI, form);
    // Closing takes effect within the call, so the form can be opened again without a frame
    // between.
    EXPECT_FALSE(UIExtension::HasUIForm(GameEntry::UI, 102));
    EXPECT_TRUE(UIExtension::OpenUIForm(GameEntry::UI, UIFormId::SuccessForm).has_value());

    EXPECT_FALSE(UIExtension::OpenUIForm(GameEntry::UI, 99).has_value());
    EXPECT_EQ(log.Count("warning: Can not load UI form '99' from data table."), 1);
    EXPECT_FALSE(UIExtension::HasUIForm(GameEntry::UI, 99));
    EXPECT_EQ(UIExtension::GetUIForm(GameEntry::UI, 99), nullptr);
}

// Whatever the frame times, the fade ends on exactly its goal and never goes past it.
TEST_F(UiTest, AFadeEndsExactlyOnItsGoalWhateverTheFrameTimes) {
    // Each row adds up to more than the 0.3 s of the fade, several with a last frame that
    // overshoots it: 0.29 + 0.02 = 0.31.
    const std::vector<std::vector<float>> frameTimes = {{0.1f, 0.1f, 0.1f, 0.1f},
                                                        {0.29f, 0.02f},
                                                        {0.31f},
                                                        {0.05f, 0.25f, 0.07f},
                                                        {0.013f, 0.2f, 0.0001f, 0.2f}};
    for (const auto& times : frameTimes) {
        SCOPED_TRACE(times.size());
        engine::GameObject* go = engine.world().CreateObject("Fading");
        auto* group = go->AddComponent<engine::CanvasGroup>();
        auto* runner = go->AddComponent<Runner>();
        group->alpha = 1.0f;
        runner->StartRoutine(UIExtension::FadeToAlpha(*group, 0.7f, 0.3f));
        float last = group->alpha;
        for (float dt : times) {
            engine.Frame(dt);
            // The alpha may only fall, and not below the goal, at each step on the way.
            EXPECT_LE(group->alpha, last);
            EXPECT_GE(group->alpha, 0.7f);
            last = group->alpha;
        }
        Frames(2);
        // Compared exactly: the end has to be the goal itself, not a sum of steps that comes close
        // to it.
        EXPECT_EQ(group->alpha, 0.7f);
        engine.world().Destroy(go);
    }
}

TEST_F(UiTest, AFadeOfNoDurationSetsTheGoalAtOnce) {
    engine::GameObject* go = engine.world().CreateObject("Fading");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* image = go->AddComponent<engine::Image>();
    auto* runner = go->AddComponent<Runner>();
    runner->StartRoutine(UIExtension::FadeToAlpha(*group, 0.25f, 0.0f));
    // A negative duration counts as none. No frame runs before the checks, so StartRoutine itself
    // carries both routines as far as their goals.
    runner->StartRoutine(UIExtension::FadeFillAmount(*image, 0.4f, -1.0f));
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(image->fillAmount(), 0.4f);
}

TEST_F(UiTest, FillAndSliderMovesReachTheirGoals) {
    engine::GameObject* go = engine.world().CreateObject("Bar");
    auto* image = go->AddComponent<engine::Image>();
    auto* slider = go->AddComponent<engine::Slider>();
    auto* runner = go->AddComponent<Runner>();
    image->SetFillAmount(0.0f);
    runner->StartRoutine(UIExtension::FadeFillAmount(*image, 1.0f, 0.5f));
    runner->StartRoutine(UIExtension::SmoothValue(*slider, 0.75f, 0.5f));
    Frames(15);  // a quarter of a second: half way
    // Half of the way to 1 is 0.5, and half of the way to 0.75 is 0.375. One frame moves them by
    // about 0.033 and 0.025, so the tolerances allow for a single frame's difference.
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.04f);
    EXPECT_NEAR(slider->value(), 0.375f, 0.03f);
    Frames(30);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(slider->value(), 0.75f);
}

TEST_F(UiTest, LocalTextLeavesTheLabelForAMissingKeyAndFormatsOnlyWithArguments) {
    engine::Text label;
    label.SetText("as it was");
    // The missing key decides, with or without an argument: the label keeps its text and does not
    // show the key.
    UIExtension::SetLocalText(label, "No.Such.Key", 3);
    EXPECT_EQ(label.text(), "as it was");
    UIExtension::SetLocalText(label, "No.Such.Key");
    EXPECT_EQ(label.text(), "as it was");
    // Without arguments the text is not formatted, so the placeholder stays visible.
    UIExtension::SetLocalText(label, "Home.Level");
    EXPECT_EQ(label.text(), "Level {0}");
    UIExtension::SetLocalText(label, "Home.Level", 7);
    EXPECT_EQ(label.text(), "Level 7");
    // A float is written in its short form, "0.9", without trailing digits.
    UIExtension::SetLocalText(label, "Home.GunSpeed", 0.9f);
    EXPECT_EQ(label.text(), "Speed 0.9");
}

}  // namespace
}  // namespace ZorSpace
