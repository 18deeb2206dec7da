/*
 * Drives a pulsing UI object through one full period, collects the smallest and largest scale it
 * reaches, and checks that deactivating it restores its own scale.
 */
#include "game/ui/ui_pulse.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace ZorSpace {
namespace {

TEST(UIPulse, BreathesAroundTheNodesScaleAndGivesItBackWhenHidden) {
    engine::Engine engine;
    engine::GameObject* go = engine.world().CreateObject("StartButton");
    go->transform().SetLocalScale(engine::Vec3(2.0f));
    auto* pulse = go->AddComponent<UIPulse>();
    pulse->Amplitude = 0.05f;
    pulse->Period = 1.0f;
    float lo = 10.0f, hi = 0.0f;
    // Sixty frames of 1/60 s cover the one-second period, so both extremes are met: 2.0 * 1.05 =
    // 2.1 and 2.0 * 0.95 = 1.9.
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0f / 60.0f);
        float s = go->transform().localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(hi, 2.1f, 0.005f);
    EXPECT_NEAR(lo, 1.9f, 0.005f);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
}

}  // namespace
}  // namespace ZorSpace
