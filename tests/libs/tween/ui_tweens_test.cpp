/*
 * Runs fades and fill changes on UI components through whole engine frames and reads the results
 * straight from the components. The fixture has to install the tween manager first, since the
 * tween functions are not given one. Durations and frame times are chosen so that some tweens end
 * exactly on a frame and others in the middle of one.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "libs/tween/tween_manager.h"
#include "libs/tween/tweens.h"
#include "libs/tween/ui_tweens.h"

namespace tween {
namespace {

struct UiTweenTest : ::testing::Test {
    UiTweenTest() { Install(engine); }
    void Run(float seconds, float dt) {
        for (double t = 0.0; t < seconds - 1e-6; t += dt)
            engine.Frame(dt);
    }
    engine::Engine engine;
};

// The game driver's black flash: show, fade in, hold, fade out, hide.
TEST_F(UiTweenTest, AFadeFlashSequenceOnAnImage) {
    engine::GameObject* go = engine.world().CreateObject("FadeImage");
    auto* image = go->AddComponent<engine::Image>();
    image->color = engine::Vec4(0, 0, 0, 0);
    Sequence s = MakeSequence();
    // Fades in until 0.1 s, holds until 0.4 s, fades out until 1.2 s and then hides the object.
    s.Append(Fade(*image, 1.0f, 0.1f))
        .AppendInterval(0.3f)
        .Append(Fade(*image, 0.0f, 0.8f))
        .AppendCallback([go] { go->SetActive(false); });
    Run(0.1f, 0.02f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Run(0.3f, 0.02f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(go->activeSelf());
    // Reaches 0.8 s in total, half-way through the 0.8 s fade out.
    Run(0.4f, 0.02f);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 0.6f);  // the default ease is past half-way at half the time
    Run(0.45f, 0.02f);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->color.r, 0.0f);  // only the alpha moves
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(UiTweenTest, CanvasGroupAlphaAndFillAmountReachTheirGoalsExactly) {
    engine::GameObject* go = engine.world().CreateObject("Bar");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* image = go->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    Fade(*group, 0.7f, 0.3f);
    FillAmount(*image, 0.25f, 0.5f);
    // The steps add up to 0.824 s. The 0.3 s fade ends inside the fourth step and the 0.5 s fill
    // inside the fifth, so neither goal falls on a frame boundary.
    for (float dt : {0.013f, 0.2f, 0.051f, 0.17f, 0.09f, 0.3f})
        engine.Frame(dt);
    EXPECT_EQ(group->alpha, 0.7f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
}

TEST_F(UiTweenTest, AFadeStopsWhenItsComponentIsDestroyed) {
    engine::GameObject* go = engine.world().CreateObject("Item");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    Tween t = Fade(*group, 0.0f, 1.0f);
    Run(0.1f, 0.02f);
    // Destroys the component alone. The object lives on, so the fade has to follow the life of the
    // component it changes.
    engine.world().Destroy(group);
    Run(0.5f, 0.02f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(go->GetComponent<engine::CanvasGroup>(), nullptr);
}

}  // namespace
}  // namespace tween
