/*
 * Checks which clip a decorative character plays while idle and which one it switches to when the
 * level is won. Each test builds named objects with an animator and the component, runs a frame so
 * the component can pick its idle clip, then brings about a win and reads the animator's current
 * state name as the result. A win is either an event fired directly or one caused by the survivor
 * group.
 */
#include "game/survivors/npc_comp.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "framework/event_pool.h"
#include "game/flow/success_game_event.h"
#include "survivor_fixture.h"

namespace ZorSpace::testing_survivors {
namespace {

class DecorativeCharacters : public SurvivorWorld {
protected:
    NpcComp* Character(const std::string& name) {
        engine::GameObject* go = engine.world().CreateObject(name);
        auto* animator = go->AddComponent<engine::Animator>();
        for (const char* clip : {"Ani_Npc_Idle", "Ani_Npc_RookIdle", "Ani_Npc_Rap", "Ani_Npc_Rook"})
            animator->AddState(
                engine::AnimationClip::Load(content, std::string("Assets/T/") + clip + ".json"));
        // With no default state the animator starts no clip itself, so any clip name read later
        // was chosen by the component, and an empty name means it chose none.
        animator->SetDefaultState("");
        return go->AddComponent<NpcComp>();
    }
    static std::string Clip(NpcComp* c) {
        return c->gameObject()->GetComponent<engine::Animator>()->currentStateName();
    }
};

// The kind comes from the object's name ("Rap" wins over "Rook"); each idles and cheers its own way.
TEST_F(DecorativeCharacters, IdleAndCheerByTheKindInTheirName) {
    NpcComp* rap = Character("RapDancer");
    NpcComp* rook = Character("RookDancer");
    NpcComp* both = Character("RookRapper");
    NpcComp* plain = Character("Bystander");
    Frames(1);
    EXPECT_EQ(rap->Type(), NpcType::Rap);
    EXPECT_EQ(rook->Type(), NpcType::Rook);
    EXPECT_EQ(both->Type(), NpcType::Rap);
    EXPECT_EQ(plain->Type(), NpcType::None);
    EXPECT_EQ(Clip(rap), "Ani_Npc_Idle");
    EXPECT_EQ(Clip(rook), "Ani_Npc_RookIdle");
    EXPECT_EQ(Clip(plain), "");

    // Fire only queues the event. The pool delivers it in its next update, so the clips are read
    // after another frame.
    fw->events().Fire(nullptr, std::make_unique<SuccessGameEvent>());
    Frames(1);
    EXPECT_EQ(Clip(rap), "Ani_Npc_Rap");
    EXPECT_EQ(Clip(rook), "Ani_Npc_Rook");
    EXPECT_EQ(Clip(both), "Ani_Npc_Rap");
    EXPECT_EQ(Clip(plain), "");

    // Once gone, a character is no longer subscribed.
    const int before = fw->events().Count(SuccessGameEvent::EventId());
    engine.world().Destroy(rap->gameObject());
    Frames(1);
    EXPECT_EQ(fw->events().Count(SuccessGameEvent::EventId()), before - 1);
}

// Both ways of winning make the characters cheer, once per level.
TEST_F(DecorativeCharacters, TheCrowdsWinMakesThemCheerOnce) {
    NpcComp* rook = Character("Rook");
    Frames(1);
    NpcRootEntity* root = ShowGroup(3);
    root->SurviveAllNpcInRoad();
    Frames(1);
    EXPECT_EQ(Clip(rook), "Ani_Npc_Rook");
    // Puts the idle clip back by hand so that a second cheer would show. The state name already
    // reads as the fade's target two frames later, about 0.03 s into the 0.1 s fade.
    rook->CrossFadeAni("Ani_Npc_RookIdle", 0.1f);
    root->NpcLive(0.5f);
    Frames(2);
    EXPECT_EQ(Clip(rook), "Ani_Npc_RookIdle");
}

}  // namespace
}  // namespace ZorSpace::testing_survivors
