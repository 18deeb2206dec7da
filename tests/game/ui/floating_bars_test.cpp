// Floating damage numbers and aim markers, from a small prefab holding both canvases and their
// templates, with a camera looking down +z from the origin.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui_components.h"
#include "framework/object_pool_manager.h"
#include "game/entity/entity.h"
#include "game/flow/game_result_args.h"
#include "game/flow/normal_game.h"
#include "game/game_entry.h"
#include "game/game_registry.h"
#include "game/ui/combo_component.h"
#include "game/ui/hp_bar_component.h"
#include "game/ui/level_bar_component.h"
#include "libs/tween/tween_manager.h"
#include "support/test_files_and_logs.h"

namespace ZorSpace {
namespace {

// Each canvas carries its component, which finds its template and the parent for the copies by
// path below the prefab's root. The templates are inactive, so they stay out of sight and only
// their copies are switched on. Renaming a node here means changing the paths that name it as
// well.
constexpr const char* kPrefab = R"({"name": "Bars", "children": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "ComboCanvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "ComboComponent", "template": "ComboCanvas/ComboItem", "instanceRoot": "ComboCanvas"}
  ], "children": [
    {"name": "ComboItem", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [300, 90]}, {"type": "CanvasGroup"}, {"type": "ComboItem"}
    ], "children": [
      {"name": "ComboCountText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}
    ]}
  ]},
  {"name": "HPBarCanvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "HPBarComponent", "template": "HPBarCanvas/HPBarItem", "instanceRoot": "HPBarCanvas"}
  ], "children": [
    {"name": "HPBarItem", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "HPBarItem"}
    ], "children": [
      {"name": "HPBar", "components": [{"type": "RectTransform"}, {"type": "Slider", "fillRect": "Fill"}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
    ]}
  ]},
  {"name": "LevelBarCanvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "LevelBarComponent", "template": "LevelBarCanvas/LevelBarItem", "instanceRoot": "LevelBarCanvas"}
  ], "children": [
    {"name": "LevelBarItem", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "LevelBarItem"}
    ], "children": [
      {"name": "ArmImageHold", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "ArmImageFire", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
    ]}
  ]}
]})";

class FloatingBars : public ::testing::Test {
protected:
    // Members are built in the order they are declared: dir before content, which takes its path,
    // and content before loader, which keeps to it for lookups.
    FloatingBars() : content(dir.path()), loader(content, engine::ComponentRegistry::Instance()) {
        dir.Write("Bars.json", kPrefab);
        engine::ContentRoot::SetCurrent(&content);
        tween::Install(engine);
        // The prefab names its components by type string, so all of them have to be registered
        // before Instantiate reads it.
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        RegisterUiTypes();
        // Has to be set before the first frame, because the components ask for their pools in
        // Start.
        GameEntry::ObjectPool = &pools;
        bars = loader.Instantiate("Bars.json", engine.world());
        // The fixture never assigns these three itself; they are filled in while the prefab is
        // instantiated, so they can be read only after it.
        combo = GameEntry::Combo;
        levelBar = GameEntry::LevelBar;
        hpBar = GameEntry::HPBar;
        Frames(1);  // Start: the pools
        // A bare Entity that nothing has shown, so it does not count as available: numbers for it
        // are not placed, and its HP bar leaves on the next frame.
        entity = engine.world().CreateObject("Monster")->AddComponent<Entity>();
    }
    ~FloatingBars() override {
        // The bars go first, while the pools and the GameEntry pointers still stand. Left to the
        // engine they would go too late, since pools is declared after engine and is therefore
        // destroyed before it.
        engine.world().DestroyImmediate(bars);
        // GameEntry is static and would otherwise carry pointers to this fixture's members into
        // the next test.
        GameEntry::Clear();
        engine::ContentRoot::SetCurrent(nullptr);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    /// The numbers shown now (the template is never one of them).
    std::vector<ComboItem*> Shown() const {
        // The search includes inactive objects, so the active flag does the sorting out: it drops
        // the template and the copies waiting in the pool. The order of the result is that of the
        // search, oldest copy first, which lets a test tell two numbers apart.
        std::vector<ComboItem*> out;
        for (ComboItem* item : bars->GetComponentsInChildren<ComboItem>(true)) {
            if (item->gameObject()->activeSelf())
                out.push_back(item);
        }
        return out;
    }

    ::testing_support::TempDir dir;
    ::testing_support::LogCapture log;
    engine::Engine engine;
    engine::ContentRoot content;
    engine::SceneLoader loader;
    framework::ObjectPoolManager pools;
    engine::GameObject* bars = nullptr;
    ComboComponent* combo = nullptr;
    LevelBarComponent* levelBar = nullptr;
    HPBarComponent* hpBar = nullptr;
    Entity* entity = nullptr;
};

TEST_F(FloatingBars, ADamageAboveTwentyShowsInOrangeAndTheRestAsAWhiteMiss) {
    ASSERT_NE(combo, nullptr);
    // 20 and 21 lie on either side of the limit. The comparison is strict, so 20 still reads
    // "miss" and 21 is the first damage to show its own value.
    combo->ShowCombo(entity, 20, engine::Vec3(0, 0, 10));
    combo->ShowCombo(entity, 21, engine::Vec3(0, 0, 10));
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    engine::Text* miss = shown[0]->Label();
    engine::Text* hit = shown[1]->Label();
    EXPECT_EQ(miss->text(), "miss");
    EXPECT_FLOAT_EQ(miss->fontSize, 38.0f);
    EXPECT_EQ(miss->color, engine::Vec4(1, 1, 1, 1));
    EXPECT_EQ(hit->text(), "21");
    EXPECT_FLOAT_EQ(hit->fontSize, 50.0f);
    EXPECT_EQ(hit->color, engine::Vec4(1, 0.406f, 0, 1));
}

TEST_F(FloatingBars, SeventeenNumbersWithAPoolOfSixteenAllShow) {
    // Damages 30 to 46, all high enough to show as numbers.
    for (int i = 0; i < 17; ++i)
        combo->ShowCombo(entity, 30 + i, engine::Vec3(0, 0, 10));
    EXPECT_EQ(Shown().size(), 17u);
    auto* pool = pools.GetObjectPool<ComboItemObject>("ComboItem");
    ASSERT_NE(pool, nullptr);
    // The pool's capacity does not limit what is in use: with all seventeen on screen it holds
    // seventeen and has none to spare.
    EXPECT_EQ(pool->Count(), 17);
    EXPECT_EQ(pool->UnusedCount(), 0);
}

// Keep time 0.6: opaque for a third of a second, faded over the next sixth, then back in the pool;
// the number rises 300 units a second meanwhile. Its entity is not available, so it is not placed.
TEST_F(FloatingBars, ANumberRisesFadesAndGoesBackToThePool) {
    combo->ShowCombo(entity, 50, engine::Vec3(0, 0, 10));
    ComboItem* item = Shown().at(0);
    // Read before any frame runs, so the rise is measured as a difference and does not depend on
    // where the number began.
    engine::Vec3 start = item->transform().localPosition();
    Frames(18);  // 0.3 s
    EXPECT_FLOAT_EQ(item->Group()->alpha, 1.0f);
    // 0.3 s at 300 units a second is 90 units. One frame moves it 5, so the tolerance of 6 allows
    // for one frame more or less.
    EXPECT_NEAR(item->transform().localPosition().y - start.y, 0.3f * 300.0f, 6.0f);
    // 27 frames in all, between the start of the fade at 0.333 s and its end at 0.5 s.
    Frames(9);  // 0.45 s: fading
    EXPECT_LT(item->Group()->alpha, 1.0f);
    EXPECT_GT(item->Group()->alpha, 0.0f);
    // 37 frames in all, just past the keep time of 0.6 s.
    Frames(10);  // 0.62 s
    EXPECT_TRUE(Shown().empty());
    EXPECT_FLOAT_EQ(item->Group()->alpha, 1.0f);  // reset for its next use
    EXPECT_EQ(pools.GetObjectPool<ComboItemObject>("ComboItem")->UnusedCount(), 1);
    combo->ShowCombo(entity, 50, engine::Vec3(0, 0, 10));
    EXPECT_EQ(Shown().at(0), item);  // reused, not copied again
}

TEST_F(FloatingBars, AKeepTimeOfATenthHidesOnTheNextStep) {
    // One frame is about 0.017 s, far less than 0.1 s, so KeepTime is not simply the time a number
    // stays on screen: at this value it is visible after the call and gone one step later.
    combo->KeepTime = 0.1f;
    combo->ShowCombo(entity, 50, engine::Vec3(0, 0, 10));
    EXPECT_EQ(Shown().size(), 1u);
    Frames(1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FloatingBars, AMissingEntityOrRootShowsNothing) {
    combo->ShowCombo(nullptr, 50, engine::Vec3(0));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(log.Count("warning: Entity is invalid."), 1);
    engine::GameObject* bare = engine.world().CreateObject("Bare");
    // Added without an instance root; the error comes during the first frame, not from
    // AddComponent.
    bare->AddComponent<LevelBarComponent>();
    Frames(1);
    EXPECT_EQ(log.Count("error: You must set Level bar instance root first."), 1);
}

TEST_F(FloatingBars, OneMarkerPerTransformPlacedBelowRightOfItAndClearedTogether) {
    ASSERT_NE(levelBar, nullptr);
    levelBar->ClearAll();  // none: nothing happens
    engine::GameObject* arm = engine.world().CreateObject("ArmPoint");
    // At the screen's centre the projected point adds nothing, so the marker's local position is
    // the offset alone: 20 to the right and 20 down. It is placed within the call, before any
    // frame.
    arm->transform().SetPosition({0, 0, 10});  // straight ahead: the screen's centre
    levelBar->ShowLevelBar(&arm->transform(), true);
    ASSERT_EQ(levelBar->ActiveItems().size(), 1u);
    LevelBarItem* marker = levelBar->ActiveItems()[0];
    EXPECT_FALSE(marker->FireImage()->gameObject()->activeSelf());
    engine::Vec3 p = marker->transform().localPosition();
    EXPECT_NEAR(p.x, 20.0f, 0.01f);
    EXPECT_NEAR(p.y, -20.0f, 0.01f);

    // The same transform again changes its existing marker instead of adding one; false turns the
    // fire image on and starts its blinking.
    levelBar->ShowLevelBar(&arm->transform(), false);
    ASSERT_EQ(levelBar->ActiveItems().size(), 1u);
    EXPECT_TRUE(marker->FireImage()->gameObject()->activeSelf());
    EXPECT_TRUE(marker->Sequence.IsPlaying());

    engine::GameObject* other = engine.world().CreateObject("Other");
    levelBar->ShowLevelBar(&other->transform(), true);
    EXPECT_EQ(levelBar->ActiveItems().size(), 2u);
    // A null transform is refused with a warning and leaves the two markers as they are.
    levelBar->ShowLevelBar(nullptr, true);
    EXPECT_EQ(log.Count("warning: Trans is invalid."), 1);

    levelBar->ClearAll();
    EXPECT_TRUE(levelBar->ActiveItems().empty());
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    // Both markers were handed back, the one that blinked and the one that did not.
    EXPECT_EQ(pools.GetObjectPool<LevelBarItemObject>("LevelBarItem")->UnusedCount(), 2);
}

// An entity has one bar at a time; a bar whose entity is not (or no longer) available goes back to
// the pool on the next frame.
TEST_F(FloatingBars, AnHPBarPerEntityLeavesWithItsEntity) {
    ASSERT_NE(hpBar, nullptr);
    // The arguments are the fraction to start from and the one to ease to. The second call finds
    // the entity's bar and ignores its own start of 0.5. No frame runs before the value is read,
    // so its move below 0.8 happens within the calls.
    hpBar->ShowHPBar(entity, 0.8f, 0.5f);
    hpBar->ShowHPBar(entity, 0.5f, 0.2f);
    ASSERT_EQ(hpBar->ActiveItems().size(), 1u);
    HPBarItem* bar = hpBar->ActiveItems()[0];
    // Started at 0.8 and eased a step or two toward the new fraction, not started again at 0.5.
    EXPECT_LT(bar->Bar()->value(), 0.8f);
    EXPECT_GT(bar->Bar()->value(), 0.5f);
    hpBar->ShowHPBar(nullptr, 1.0f, 0.0f);
    EXPECT_EQ(log.Count("warning: Entity is invalid."), 1);
    // The entity is not available, so one frame is enough to send the bar back.
    Frames(1);
    EXPECT_TRUE(hpBar->ActiveItems().empty());
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_EQ(pools.GetObjectPool<HPBarItemObject>("HPBarItem")->UnusedCount(), 1);
}

// The level's end takes every aim marker down, won or lost; a second result of the same level
// changes nothing.
TEST_F(FloatingBars, TheLevelsEndClearsTheMarkers) {
    engine::GameObject* arm = engine.world().CreateObject("ArmPoint");
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        // A new mode for each pass, because a mode acts on its first result only.
        NormalGame mode;
        levelBar->ShowLevelBar(&arm->transform(), true);
        ASSERT_EQ(levelBar->ActiveItems().size(), 1u);
        if (success)
            mode.Success(std::make_shared<GameResultArgs>(true));
        else
            mode.Fail(std::make_shared<GameResultArgs>(false));
        EXPECT_TRUE(levelBar->ActiveItems().empty());
        // This marker is the probe: if the second result were acted on, it would be cleared as
        // well.
        levelBar->ShowLevelBar(&arm->transform(), true);
        mode.Fail(std::make_shared<GameResultArgs>(false));
        EXPECT_EQ(levelBar->ActiveItems().size(), 1u);
        // The next pass expects to find exactly one marker after its own call, so this one has to
        // go.
        levelBar->ClearAll();
    }
}

}  // namespace
}  // namespace ZorSpace
