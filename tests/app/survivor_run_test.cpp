// The crowd in a whole level: it rides the road, picks up the waiting survivors it runs into, and at
// the end of the road boards the helicopter one survivor after another.
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collision_matrix.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/plane_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "runtime_fixture.h"

namespace app {
namespace {

using nlohmann::json;

struct LevelCase {
    int level;
    int waiting;  // survivors waiting on the level's road
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class SurvivorRun : public testing_support::RuntimeTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    int Count(const std::string& op) const {
        int n = 0;
        for (const json& j : Lines("survivor"))
            n += j["op"] == op;
        return n;
    }
};

TEST_P(SurvivorRun, TheCrowdPicksUpTheWaitingAndBoardsTheHelicopterAtTheEnd) {
    const LevelCase c = GetParam();
    Boot();
    ASSERT_TRUE(RunUntil([this] { return game() != nullptr; }));
    game()->DebugLevel = c.level;
    ASSERT_TRUE(RunUntil([this] { return IsLoaded(); })) << "level never reached Loaded";
    // This run is about the crowd's own ride: the horde is kept off it.
    const int monster = engine::Layers::NameToLayer("Monster");
    const int npcLayer = engine::Layers::NameToLayer("Npc");
    engine::CollisionMatrix::SetCollides(monster, npcLayer, false);
    struct Restore {
        int a, b;
        ~Restore() { engine::CollisionMatrix::SetCollides(a, b, true); }
    } restore{monster, npcLayer};
    ZorSpace::NpcRootEntity* root = game()->NpcRoot.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->NpcCount(), 8);
    game()->StartGame();
    Seconds(6.0);  // the opening sequence: the survivors panic, then run, and the waiting ones appear
    for (const auto& npc : root->Npcs())
        EXPECT_EQ(npc->State(), ZorSpace::NpcState::Run);
    root->StartMove();
    spline::SplineFollower* follower = root->Follower();
    ASSERT_NE(follower, nullptr);
    const float end = follower->spline()->Length();
    ASSERT_TRUE(RunUntil([&] { return follower->position() >= end; }, 60 * 60))
        << "the crowd never got there";
    EXPECT_EQ(Count("join"), c.waiting);
    EXPECT_EQ(root->NpcCount(), 8 + c.waiting);
    EXPECT_EQ(Count("death"), 0);

    // What the end trigger does for the crowd.
    root->NpcLive(0.5f);
    Seconds(0.5 + 0.2 * (8 + c.waiting) + 3.1);
    EXPECT_EQ(Count("rescue"), 8 + c.waiting);
    ZorSpace::PlaneEntity* plane = game()->PlaneEntity.Get();
    ASSERT_NE(plane, nullptr);
    for (const auto& npc : root->Npcs()) {
        EXPECT_EQ(npc->transform().parent(), &plane->transform());
        EXPECT_EQ(npc->State(), ZorSpace::NpcState::Idle);
    }
    EXPECT_EQ(CountLogs("error:"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SurvivorRun,
                         ::testing::Values(LevelCase{1, 2}, LevelCase{2, 3}, LevelCase{3, 3}, LevelCase{4, 3},
                                           LevelCase{5, 3}, LevelCase{6, 4}, LevelCase{7, 4}, LevelCase{8, 4},
                                           LevelCase{9, 4}, LevelCase{10, 5}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                             return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace app
