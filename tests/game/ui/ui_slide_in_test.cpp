/*
 * Shows and hides a sliding UI object twice and follows its y position, so a home position that
 * shifted after the first showing would fail the second.
 */
#include "game/ui/ui_slide_in.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "libs/tween/tween_manager.h"

namespace ZorSpace {
namespace {

TEST(UISlideIn, ComesInFromItsOffsetEachTimeItIsShown) {
    engine::Engine engine;
    tween::Install(engine);
    engine::GameObject* go = engine.world().CreateObject("Frame");
    go->transform().SetLocalPosition({0.0f, 160.0f, 0.0f});
    go->SetActive(false);
    auto* slide = go->AddComponent<UISlideIn>();
    slide->Offset = {0.0f, -900.0f};
    slide->Duration = 0.4f;
    for (int shown = 0; shown < 2; ++shown) {
        go->SetActive(true);
        // Home y 160 plus the offset of -900 gives -740, and it holds before any frame has run.
        EXPECT_FLOAT_EQ(go->transform().localPosition().y, -740.0f) << shown;
        // Thirty frames last 0.5 s, past the 0.4 s slide.
        for (int i = 0; i < 30; ++i)
            engine.Frame(1.0f / 60.0f);
        EXPECT_NEAR(go->transform().localPosition().y, 160.0f, 1e-3f) << shown;
        go->SetActive(false);  // hidden: back home at once
        EXPECT_FLOAT_EQ(go->transform().localPosition().y, 160.0f);
    }
}

}  // namespace
}  // namespace ZorSpace
