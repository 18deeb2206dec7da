#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/survivors/npc_survivie_component.h"
#include "game/survivors/npc_survivie_control.h"
#include "survivor_fixture.h"

namespace ZorSpace::testing_survivors {
namespace {

class SurvivorStates : public SurvivorWorld {
protected:
    /// A kinematic box on `layer` put where the survivor stands.
    engine::GameObject* Touch(NpcEntity* npc, int layer) {
        engine::GameObject* part = engine.world().CreateObject("Part");
        part->SetLayer(layer);
        part->transform().SetPosition(npc->transform().position() + engine::Vec3(0, 0.3f, 0));
        part->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        part->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return part;
    }
    static std::string Clip(NpcEntity* npc) { return npc->CachedAnimator()->currentStateName(); }
};

// Only a monster part kills: every other layer, named or not, leaves the survivor standing.
TEST_F(SurvivorStates, OnlyAColliderOnTheMonsterLayerKills) {
    NpcRootEntity* root = ShowGroup(3);
    std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
    const int unnamed = 20;  // meets every layer in the matrix: the survivor's own check refuses it
    ASSERT_TRUE(engine::CollisionMatrix::Collides(unnamed, engine::Layers::NameToLayer("Npc")));
    std::vector<engine::GameObject*> harmless;
    for (const char* name : {"Default", "Targetable Object", "Npc", "NpcRoot", "Trigger", "Bullet"})
        harmless.push_back(Touch(npcs[0].Get(), engine::Layers::NameToLayer(name)));
    harmless.push_back(Touch(npcs[0].Get(), unnamed));
    Frames(5);
    EXPECT_EQ(npcs[0]->State(), NpcState::Idle);
    EXPECT_EQ(root->NpcCount(), 3);
    for (engine::GameObject* go : harmless)
        engine.world().Destroy(go);

    Touch(npcs[1].Get(), engine::Layers::NameToLayer("Monster"));
    Frames(5);
    EXPECT_EQ(npcs[1]->State(), NpcState::Death);
    EXPECT_FALSE(npcs[1]->Available());
    EXPECT_EQ(root->NpcCount(), 2);
    EXPECT_EQ(game->ResultCount(), 0);
}

TEST_F(SurvivorStates, DuringTheEvacuationNothingKills) {
    ShowPlane();
    NpcRootEntity* root = ShowGroup(3);
    std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
    root->NpcLive(5.0f);
    Touch(npcs[0].Get(), engine::Layers::NameToLayer("Monster"));
    Frames(5);
    EXPECT_EQ(npcs[0]->State(), NpcState::Idle);
    EXPECT_EQ(root->NpcCount(), 3);
}

// Falling flat always ends in the plain run; the run-back ends in either run.
TEST_F(SurvivorStates, FearEndsInARunAndAFallEndsInThePlainRun) {
    NpcRootEntity* root = ShowGroup(8);
    std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
    root->NpcFear();
    std::vector<std::string> fear;
    for (const auto& npc : npcs) {
        EXPECT_EQ(npc->State(), NpcState::Fear);
        fear.push_back(Clip(npc.Get()));
    }
    EXPECT_NE(std::count(fear.begin(), fear.end(), "Ani_People_fallflat"), 0);
    EXPECT_NE(std::count(fear.begin(), fear.end(), "Ani_People_runback"), 0);
    Seconds(0.9f);
    for (const auto& npc : npcs)
        EXPECT_EQ(npc->State(), NpcState::Fear);  // at least 1 s of fear
    Seconds(1.2f);
    for (size_t i = 0; i < npcs.size(); ++i) {
        EXPECT_EQ(npcs[i]->State(), NpcState::Run) << i;
        if (fear[i] == "Ani_People_fallflat")
            EXPECT_EQ(Clip(npcs[i].Get()), "Ani_PeopleRun") << i;
        else
            EXPECT_TRUE(Clip(npcs[i].Get()) == "Ani_PeopleRun" || Clip(npcs[i].Get()) == "Ani_PeopleRun1")
                << i;
    }
}

// A running survivor keeps its place in the crowd as the group moves; the dance of the end does not
// change its state.
TEST_F(SurvivorStates, RunnersKeepTheirPlaceAndDanceWithoutStopping) {
    NpcRootEntity* root = ShowGroup(3);
    NpcEntity* npc = root->Npcs()[1].Get();
    npc->ChangeState(NpcState::Run);
    const engine::Vec3 place = npc->MoveDir;
    root->transform().SetPosition({0, 0, 20});
    Seconds(2.0f);
    EXPECT_LT(glm::distance(npc->transform().position(), engine::Vec3(0, 0, 20) - place), 0.01f);
    root->SurviveAllNpcInRoad();
    EXPECT_EQ(npc->State(), NpcState::Run);
    EXPECT_EQ(Clip(npc), "Ani_People_Dance");
    EXPECT_EQ(root->Npcs()[0]->State(), NpcState::Idle);
}

// A pooled survivor starts as a new one: a runner that was dancing when its level ended (its state still
// Run) and comes back as a runner runs, as a runner shown for the first time does.
TEST_F(SurvivorStates, ASurvivorShownAgainStartsAsANewOne) {
    NpcRootEntity* root = ShowGroup(3);
    auto joinRunning = [&] {
        const size_t before = root->Npcs().size();
        root->SurviveNpc({0.5f, 0.0f, 12.0f});
        Frames(2);
        EXPECT_EQ(root->Npcs().size(), before + 1);
        return root->Npcs().back().Get();
    };
    NpcEntity* fresh = joinRunning();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->State(), NpcState::Run);
    EXPECT_NE(Clip(fresh), "Ani_People_Dance");

    root->SurviveAllNpcInRoad();
    ASSERT_EQ(Clip(fresh), "Ani_People_Dance");
    const engine::GameObject* object = fresh->gameObject();
    root->RemoveNpc(fresh);
    EntityExtension::HideEntity(GameEntry::Entity, fresh);
    Frames(1);

    NpcEntity* again = joinRunning();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->gameObject(), object) << "the pooled survivor is shown again";
    EXPECT_EQ(again->State(), NpcState::Run);
    EXPECT_NE(Clip(again), "Ani_People_Dance");
}

TEST_F(SurvivorStates, AskingForTheCurrentStateOrRescuingTheDeadDoesNothing) {
    ShowPlane();
    NpcRootEntity* root = ShowGroup(3);
    NpcEntity* npc = root->Npcs()[0].Get();
    npc->CachedAnimator()->Play("Ani_PeopleRun");
    npc->ChangeState(NpcState::Idle);  // already Idle: no cross-fade back to the dance
    EXPECT_EQ(Clip(npc), "Ani_PeopleRun");

    engine::Ref<NpcEntity> dead(root->Npcs()[2].Get());
    dead->HideSelf();
    dead->Live(3.0f);
    EXPECT_EQ(dead->State(), NpcState::Death);
    EXPECT_NE(dead->transform().parent(), &game->PlaneEntity->transform());
}

// Waiting survivors: hidden until play, then picked up by the group's own collider only; the new
// survivor runs at once and keeps the place it joined at.
TEST_F(SurvivorStates, AWaitingSurvivorJoinsWhenTheGroupRunsIntoIt) {
    NpcRootEntity* root = ShowGroup(3);
    engine::GameObject* node = engine.world().CreateObject("NpcSurviveNode");
    auto* control = node->AddComponent<NpcSurvivieControl>();
    engine::GameObject* spot = engine.world().CreateObject("Waiting1");
    spot->transform().SetParent(&node->transform(), false);
    spot->SetLayer(engine::Layers::NameToLayer("Trigger"));
    spot->transform().SetPosition({0.5f, 0, 30});
    auto* sphere = spot->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(0.4f);
    spot->AddComponent<NpcSurvivieComponent>();
    Frames(1);
    EXPECT_FALSE(spot->activeSelf());

    // Touched while hidden: nothing.
    root->transform().SetPosition({0, 0, 30});
    Frames(3);
    EXPECT_EQ(root->NpcCount(), 3);
    root->transform().SetPosition({0, 0, 10});
    Frames(3);
    control->ShowChildActive(true);
    // A collider on a layer that meets the waiting survivor, but not the group's: ignored.
    engine::GameObject* stranger = Touch(root->Npcs()[0].Get(), 20);
    stranger->transform().SetPosition({0.5f, 0.3f, 30});
    Frames(3);
    EXPECT_TRUE(spot->activeSelf());
    engine.world().Destroy(stranger);

    root->transform().SetPosition({0, 0, 29.5f});
    Frames(3);
    EXPECT_FALSE(spot->activeSelf());
    ASSERT_EQ(root->NpcCount(), 4);
    NpcEntity* joined = root->Npcs()[3].Get();
    EXPECT_EQ(joined->State(), NpcState::Run);
    EXPECT_EQ(joined->MoveDir, engine::Vec3(0, 0, 29.5f) - engine::Vec3(0.5f, 0, 30));
    EXPECT_EQ(ShownOfType(80008), 1);  // the joining survivor's effect
}

}  // namespace
}  // namespace ZorSpace::testing_survivors
