/*
 * Tests the survivor group from its placement to its end: where survivors stand, how the group
 * follows the road, the timing of the evacuation, who dies first, and that losing everyone counts
 * as one failure. Events are caught by plain functions that write to the globals below, with times
 * measured from a start mark set by the test. Other outcomes are read from the group's survivor
 * count, the driver's result count and the entities currently shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/event_pool.h"
#include "game/data/level_scene_reader.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/npc_survival_event.h"
#include "survivor_fixture.h"

namespace ZorSpace::testing_survivors {
namespace {

// Game seconds since the test's start mark, and when the success panel was announced.
double g_start = 0.0;
// Points at a vector local to the running test. It must be set before OnEnd is subscribed, and
// OnEnd must be unsubscribed before that vector goes out of scope.
std::vector<float>* g_endTimes = nullptr;
int g_rescued = 0;
// The subtraction is done in double and narrowed afterwards, so the result stays precise however
// long the engine clock has been running.
float Since() {
    return static_cast<float>(engine::Time::time - g_start);
}
// The cast relies on this handler being subscribed under GamenEndEvent's id alone. Announcements
// that open another panel are ignored.
void OnEnd(framework::EventSender, const framework::GameEventArgs& e) {
    if (static_cast<const GamenEndEvent&>(e).m_OpenType == GamenEndEvent::OpenType::Panel2)
        g_endTimes->push_back(Since());
}
void OnRescued(framework::EventSender, const framework::GameEventArgs&) {
    ++g_rescued;
}

class SurvivorGroup : public SurvivorWorld {};

// Three survivors: the end event at 0.5 s, jumps at 0.7, 0.9 and 1.1 s, each one into the helicopter
// where it dances after 1.5 s and lands at the end of its path after 3 s.
TEST_F(SurvivorGroup, EvacuationJumpsOneAfterAnotherIntoTheHelicopter) {
    PlaneEntity* plane = ShowPlane();
    NpcRootEntity* root = ShowGroup(3);
    ASSERT_EQ(root->NpcCount(), 3);
    // Matches 3 s plus 0.2 s for each survivor: 3.0 + 3 * 0.2 = 3.6. The empty group below gives
    // the bare 3.0.
    EXPECT_FLOAT_EQ(root->EvacuationTotalTime(), 3.6f);

    std::vector<float> endTimes;
    g_endTimes = &endTimes;
    g_rescued = 0;
    fw->events().Subscribe(GamenEndEvent::EventId(), &OnEnd);
    fw->events().Subscribe(NpcSurvivalEvent::EventId(), &OnRescued);

    // Copied so that indices 0 to 2 keep meaning the same survivors even if the group changes its
    // own list.
    std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
    // A negative time means the survivor has not jumped yet, so only the first frame seen in the
    // Jump state is recorded.
    std::vector<float> jumped(3, -1.0f);
    g_start = engine::Time::time;
    root->NpcLive(0.5f);
    EXPECT_TRUE(root->m_Survival);
    root->NpcLive(0.1f);  // a second end trigger: still one evacuation
    while (Since() < 1.3f) {
        Frames(1);
        for (size_t i = 0; i < npcs.size(); ++i) {
            if (jumped[i] < 0.0f && npcs[i]->State() == NpcState::Jump)
                jumped[i] = Since();
        }
    }
    // The event is fired at 0.5 s and heard at the pool's next update.
    ASSERT_EQ(endTimes.size(), 1u);
    // Each wait ends on the first frame at or after its time: at most one frame late.
    EXPECT_NEAR(endTimes[0], 0.5f + kDt, 1e-4f);
    // 0.7 s is 44.8 frames, so the wait ends on frame 45, at about 0.703 s. Centring the check
    // half a frame late with half a frame of tolerance accepts exactly the span from 0.7 s to one
    // frame after it.
    EXPECT_NEAR(jumped[0], 0.7f + kDt / 2, kDt / 2);
    EXPECT_NEAR(jumped[1], 0.9f + kDt / 2, kDt / 2);
    EXPECT_NEAR(jumped[2], 1.1f + kDt / 2, kDt / 2);
    // All three are counted by now, about 1.3 s in, although the last one lands only at about 4.1
    // s. The rescue is therefore announced well before the landing.
    EXPECT_EQ(g_rescued, 3);
    for (const auto& npc : npcs)
        EXPECT_EQ(npc->transform().parent(), &plane->transform());

    // Brings the clock to about 4.3 s, past the last landing at 1.1 + 3 = 4.1 s.
    Seconds(3.0f);
    for (const auto& npc : npcs) {
        EXPECT_EQ(npc->State(), NpcState::Idle);
        const engine::Vec3 local = npc->transform().localPosition();
        // Positions are local to the helicopter. The height is fixed, while x and z may differ
        // between survivors: x may lie from -0.452 to 0.268 and z from -0.504 to 0.416.
        EXPECT_NEAR(local.y, -0.39f, 1e-3f);
        EXPECT_NEAR(local.x, -0.092f, 0.36f);
        EXPECT_NEAR(local.z, -0.044f, 0.46f);
    }
    EXPECT_EQ(game->ResultCount(), 0);
    fw->events().Unsubscribe(GamenEndEvent::EventId(), &OnEnd);
    fw->events().Unsubscribe(NpcSurvivalEvent::EventId(), &OnRescued);
}

TEST_F(SurvivorGroup, AnEmptyGroupStillAnnouncesTheEnd) {
    // No helicopter is needed, since nobody jumps. An empty crowd at the start must not count as a
    // defeat either, which the result count at the end confirms.
    NpcRootEntity* root = ShowGroup(0);
    EXPECT_EQ(root->NpcCount(), 0);
    EXPECT_FLOAT_EQ(root->EvacuationTotalTime(), 3.0f);
    std::vector<float> endTimes;
    g_endTimes = &endTimes;
    fw->events().Subscribe(GamenEndEvent::EventId(), &OnEnd);
    root->NpcLive(0.5f);
    Seconds(1.0f);
    EXPECT_EQ(endTimes.size(), 1u);
    EXPECT_EQ(game->ResultCount(), 0);
    fw->events().Unsubscribe(GamenEndEvent::EventId(), &OnEnd);
}

TEST_F(SurvivorGroup, StartingSurvivorsStandAtTheMarkersAndDance) {
    NpcRootEntity* root = ShowGroup(3);
    ASSERT_EQ(root->NpcCount(), 3);
    const engine::Vec3 expected[] = {{0, 0, 10}, {1, 0, 10}, {-1, 0, 9}};
    for (int i = 0; i < 3; ++i) {
        NpcEntity* npc = root->Npcs()[i].Get();
        EXPECT_EQ(npc->transform().position(), expected[i]);
        EXPECT_EQ(npc->State(), NpcState::Idle);
        // MoveDir is the full offset from the survivor to the group, not a unit direction. For the
        // second survivor it is (0, 0, 10) - (1, 0, 10) = (-1, 0, 0).
        EXPECT_EQ(npc->MoveDir, root->transform().position() - expected[i]);
        EXPECT_EQ(npc->CachedAnimator()->currentStateName(), "Ani_People_Dance");
    }
    EXPECT_EQ(game->NpcRoot.Get(), root);
}

// On the level's road the group starts one unit along it and waits for the monsters' pace; without
// a road it says so once and stays where it was shown.
TEST_F(SurvivorGroup, RidesTheRoadFromOneUnitAlongAndWaitsForThePace) {
    engine::GameObject* road = engine.world().CreateObject("NpcPath");
    auto* path = road->AddComponent<spline::Spline>();
    path->SetPoints({{0, 0, 0}, {0, 0, 20}});
    // The road has to be in place before the group is shown, because the group takes it up at that
    // point and does not wait for one.
    game->LevelSceneReader->NpcPath = engine::Ref<spline::Spline>(path);
    NpcRootEntity* root = ShowGroup(3);
    spline::SplineFollower* follower = root->Follower();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->spline(), path);
    EXPECT_EQ(follower->wrapMode(), spline::WrapMode::Clamp);
    // The follower's position is a distance, not a fraction of the road: 1.0 puts the group at z =
    // 1 on a road 20 units long.
    EXPECT_FLOAT_EQ(follower->position(), 1.0f);
    EXPECT_EQ(root->transform().position(), engine::Vec3(0, 0, 1));
    Seconds(1.0f);  // no monster group: no pace
    EXPECT_FLOAT_EQ(follower->speed(), 0.0f);
    EXPECT_EQ(root->transform().position(), engine::Vec3(0, 0, 1));
    root->StartMove();
    Seconds(2.0f);
    // Two seconds cover about one unit, from z = 1 to z = 2. At that rate another second would add
    // 0.5, far more than the tolerance used after SetStop.
    EXPECT_NEAR(root->transform().position().z, 2.0f, 0.05f);
    root->SetStop(true);
    Seconds(1.0f);
    EXPECT_NEAR(root->transform().position().z, 2.0f, 0.05f);
    EXPECT_EQ(log.Count("no road spline"), 0);
}

TEST_F(SurvivorGroup, WithoutARoadItStaysPut) {
    NpcRootEntity* root = ShowGroup(3);
    EXPECT_EQ(log.Count("The survivor group has no road spline"), 1);
    root->StartMove();
    Seconds(1.0f);
    EXPECT_EQ(root->transform().position(), engine::Vec3(0, 0, 10));
}

// More starting survivors than markers: the rest stand at the last marker, with one warning.
TEST_F(SurvivorGroup, SurvivorsBeyondTheMarkersStandAtTheLastOne) {
    NpcRootEntity* root = ShowGroup(10);
    ASSERT_EQ(root->NpcCount(), 10);
    // The eighth marker's offset added to the group's position: (0, 0, 10) + (4, 0, -3) = (4, 0,
    // 7). Index 7 owns this marker, and indices 8 and 9 share it.
    const engine::Vec3 last = root->transform().position() + engine::Vec3(4, 0, -3);
    EXPECT_EQ(root->Npcs()[7]->transform().position(), last);
    EXPECT_EQ(root->Npcs()[8]->transform().position(), last);
    EXPECT_EQ(root->Npcs()[9]->transform().position(), last);
    EXPECT_EQ(log.Count("The survivor group has 8 markers for 10 starting survivors"), 1);
}

// One point to kill from and the index of the survivor expected to die. The name becomes part of
// the test's name.
struct NearestCase {
    engine::Vec3 point;
    int killed;
    const char* name;
};
// gtest finds this function by its name and argument type. Without it, a failing case would be
// printed as raw bytes.
void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

// SurvivorWorld already derives from gtest's Test, so the parameter comes from the interface
// class. TestWithParam would bring in a second Test base.
class NearestSurvivor : public SurvivorWorld, public ::testing::WithParamInterface<NearestCase> {};

// Survivors stand at (0,0,10), (1,0,10) and (-1,0,9).
TEST_P(NearestSurvivor, DeathNpcKillsTheNearestOrTheFirst) {
    NpcRootEntity* root = ShowGroup(3);
    // The list and the victim's position are taken before the kill, because DeathNpc shortens the
    // group's own list.
    std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
    const engine::Vec3 where = npcs[GetParam().killed]->transform().position();
    root->DeathNpc(GetParam().point);
    EXPECT_EQ(root->NpcCount(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(npcs[i]->Available(), i != GetParam().killed) << i;
        EXPECT_EQ(npcs[i]->State() == NpcState::Death, i == GetParam().killed) << i;
    }
    // The corpse and the effect are entities of their own and need frames to be shown.
    Frames(2);
    ASSERT_EQ(ShownOfType(30002), 1);
    EXPECT_EQ(ShownOfType(80013), 1);
    for (framework::EntityLogic* e : fw->entities().GetAllLoadedEntities()) {
        if (static_cast<Entity*>(e)->Data()->TypeId() == 30002) {
            EXPECT_EQ(e->transform().position(), where);
        }
    }
}

// In the first case the second survivor is the closest, about 999.05 away against 1000.05 for the
// first, yet the first dies: a point too far from everyone falls back to the start of the list. In
// the tie, the first two are both 0.5 away and the earlier one is kept.
INSTANTIATE_TEST_SUITE_P(Points, NearestSurvivor,
                         ::testing::Values(NearestCase{{1000, 0, 0}, 0, "FarFromAllKillsTheFirst"},
                                           NearestCase{{1, 0, 10}, 1, "OnTheSecond"},
                                           NearestCase{{-1, 0, 8.5f}, 2, "NextToTheThird"},
                                           NearestCase{{0.5f, 0, 10}, 0, "ATieKeepsTheEarlier"}),
                         [](const ::testing::TestParamInfo<NearestCase>& p) { return p.param.name; });

// However the crowd dies, the level fails once, on the last death.
TEST_F(SurvivorGroup, TheLastSurvivorsDeathFailsTheLevelOnce) {
    enum class Way { DeathNpc, DeathAll, HideSelf };
    for (Way way : {Way::DeathNpc, Way::DeathAll, Way::HideSelf}) {
        SCOPED_TRACE(static_cast<int>(way));
        game->GameStart = true;
        // Results add up over the three rounds, so each round compares with the count it started
        // from.
        const int before = game->ResultCount();
        NpcRootEntity* root = ShowGroup(3);
        std::vector<engine::Ref<NpcEntity>> npcs = root->Npcs();
        if (way == Way::DeathAll) {
            root->DeathAllNPC();
        } else {
            for (int i = 0; i < 3; ++i) {
                // Checked before each death, so a failure reported after the first or second death
                // would be caught here.
                EXPECT_EQ(game->ResultCount(), before);
                if (way == Way::DeathNpc)
                    root->DeathNpc(engine::Vec3(0.0f));
                else
                    npcs[2 - i]->HideSelf();
            }
        }
        EXPECT_EQ(root->NpcCount(), 0);
        EXPECT_EQ(game->ResultCount(), before + 1);
        // More deaths and removals after the failure change nothing.
        npcs[0]->HideSelf();
        // These calls hit survivors already gone and a group already empty. None of them may
        // report a second failure or, as the count of three below shows, leave an extra corpse.
        root->RemoveNpc(npcs[1].Get());
        root->DeathNpc(engine::Vec3(0.0f));
        EXPECT_EQ(game->ResultCount(), before + 1);
        Frames(2);
        EXPECT_EQ(ShownOfType(30002), 3);
        // Corpses go after a second.
        Seconds(1.05f);
        EXPECT_EQ(ShownOfType(30002), 0);
    }
}

}  // namespace
}  // namespace ZorSpace::testing_survivors
