#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace engine {
namespace {

std::shared_ptr<const AnimationClip> Clip(const std::string& json) {
    return std::make_shared<const AnimationClip>(AnimationClip::Parse(json, "test.json"));
}

// A rig with an arm and a hand below it, and two still poses plus a moving one.
struct AnimatorTest : ::testing::Test {
    AnimatorTest() {
        InstallAnimators(engine);
        rig = engine.world().CreateObject("Rig");
        arm = engine.world().CreateObject("Arm");
        hand = engine.world().CreateObject("Hand");
        arm->transform().SetParent(&rig->transform());
        hand->transform().SetParent(&arm->transform());
        animator = rig->AddComponent<Animator>();
        animator->AddState(Clip(R"({"name": "Rest", "length": 1, "tracks": [
            {"node": "Arm", "property": "position", "keys": [[0, 0, 0, 0]]},
            {"node": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0]]}]})"));
        animator->AddState(Clip(R"({"name": "Reach", "length": 2, "tracks": [
            {"node": "Arm", "property": "position", "keys": [[0, 2, 0, 0]]},
            {"node": "Arm", "property": "rotation", "keys": [[0, 0, 90, 0]]}]})"));
        animator->AddState(Clip(R"({"name": "Swing", "length": 1, "loop": true, "tracks": [
            {"node": "Arm/Hand", "property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]}]})"));
        sink = Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning)
                warnings.emplace_back(text);
        });
    }
    ~AnimatorTest() override { Log::RemoveSink(sink); }

    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
            engine.Frame(dt);
    }
    Vec3 ArmPos() const { return arm->transform().localPosition(); }

    Engine engine;
    GameObject* rig;
    GameObject* arm;
    GameObject* hand;
    Animator* animator;
    std::vector<std::string> warnings;
    int sink;
};

TEST_F(AnimatorTest, CrossFadeHalfWayBlendsTheTwoPoses) {
    animator->Play("Rest");
    Run(0.25f);
    EXPECT_EQ(ArmPos(), Vec3(0.0f));
    animator->CrossFade("Reach", 0.5f);  // half of Rest's 1 s
    EXPECT_EQ(animator->currentStateName(), "Reach");
    Run(0.25f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(ArmPos().x, 1.0f, 1e-5f);
    EXPECT_NEAR(math::Angle(arm->transform().localRotation(), math::Identity()), 45.0f, 0.01f);
    Run(0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(ArmPos(), Vec3(2, 0, 0));
    EXPECT_NEAR(math::Angle(arm->transform().localRotation(), math::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, CrossFadeStartsFromWhateverTheNodesShowNow) {
    arm->transform().SetLocalPosition(Vec3(-2, 4, 0));  // nothing played yet: Reach's own length is used
    animator->CrossFade("Reach", 0.25f);                // 0.5 s
    Run(0.25f);
    EXPECT_NEAR(ArmPos().x, 0.0f, 1e-5f);
    EXPECT_NEAR(ArmPos().y, 2.0f, 1e-5f);
    // Cross-fading to the state being faded into changes nothing and does not restart it.
    animator->CrossFade("Reach", 0.25f);
    Run(0.25f);
    EXPECT_EQ(ArmPos(), Vec3(2, 0, 0));
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastPose) {
    animator->Play("Swing");
    Run(1.25f);
    EXPECT_NEAR(hand->transform().localScale().x, 1.5f, 1e-5f);  // 0.25 s into the second loop
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-5f);
    // The time is the remainder of the time played, to the bit, forwards and back, onto the end.
    animator->Play("Swing");
    float expected = 0.0f;
    for (float speed : {1.0f, -1.0f, 3.0f}) {
        animator->SetSpeed(speed);
        for (float dt : {0.25f, 0.25f, 0.25f, 0.25f, 0.2f, 0.0f, 0.01f, 0.1875f, 0.125f}) {
            engine.Frame(dt);
            expected = std::fmod(expected + dt * speed, 1.0f);
            if (expected < 0.0f)
                expected += 1.0f;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(animator->stateTime()),
                      std::bit_cast<std::uint32_t>(expected))
                << speed << " " << dt;
        }
    }
    animator->SetSpeed(1.0f);
    animator->Play("Reach");
    Run(3.0f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 2.0f);
    EXPECT_EQ(ArmPos(), Vec3(2, 0, 0));
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroHoldsThePose) {
    animator->Play("Swing");
    animator->SetSpeed(0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(hand->transform().localScale().x, 1.0f);
    animator->SetSpeed(2.0f);
    Run(0.25f);
    EXPECT_NEAR(hand->transform().localScale().x, 2.0f, 1e-5f);
    // A cross-fade holds as well while the speed is 0.
    animator->CrossFade("Rest", 1.0f);
    animator->SetSpeed(0.0f);
    Run(2.0f);
    EXPECT_TRUE(animator->IsInTransition());
}

TEST_F(AnimatorTest, AMissingStateWarnsAndChangesNothing) {
    animator->Play("Reach");
    Run(0.5f);
    float timeBefore = animator->stateTime();
    animator->Play("Dance");
    animator->CrossFade("Dance", 0.1f);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Animator on 'Rig' has no state 'Dance'");
    EXPECT_EQ(animator->currentStateName(), "Reach");
    EXPECT_FLOAT_EQ(animator->stateTime(), timeBefore);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, APartThatLeavesTheHierarchyIsNoLongerMoved) {
    animator->Play("Reach");
    Run(0.125f);
    arm->transform().SetParent(nullptr);
    arm->transform().SetLocalPosition(Vec3(0, -5, 0));
    Run(0.5f);
    EXPECT_EQ(ArmPos(), Vec3(0, -5, 0));
    // A clip naming a node that is not there warns once and plays the rest.
    animator->AddState(Clip(R"({"name": "Ghost", "tracks": [
        {"node": "Tail", "property": "position", "keys": [[0, 1, 1, 1]]}]})"));
    animator->Play("Ghost");
    animator->Play("Ghost");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Tail'"), std::string::npos);
}

// A part is moved while it hangs anywhere below the animator, however it got there after the clip
// was bound, and not while it or a part it hangs from is elsewhere.
TEST_F(AnimatorTest, APartIsMovedWhereverItHangsBelowTheAnimator) {
    animator->AddState(Clip(R"({"name": "Wave", "length": 1, "tracks": [
        {"node": "Arm", "property": "position", "keys": [[0, 1, 0, 0]]},
        {"node": "Arm", "property": "rotation", "keys": [[0, 0, 0, 30]]},
        {"node": "Arm/Hand", "property": "position", "keys": [[0, 0, 2, 0]]}]})"));
    animator->Play("Wave");
    GameObject* stranger = engine.world().CreateObject("Stranger");
    const Vec3 away(9, 9, 9);
    struct Case {
        const char* what;
        Transform* armParent;
        Transform* handParent;
        bool armMoved, handMoved;
    };
    const Case cases[] = {
        {"as bound", &rig->transform(), &arm->transform(), true, true},
        {"hand straight below the rig", &rig->transform(), &rig->transform(), true, true},
        {"arm outside, the hand below it", &stranger->transform(), &arm->transform(), false, false},
        {"arm outside, the hand below the rig", &stranger->transform(), &rig->transform(), false, true},
        {"hand outside", &rig->transform(), &stranger->transform(), true, false},
        {"arm below the hand, the hand below the rig", &hand->transform(), &rig->transform(), true, true},
        {"both outside, the arm below the hand", &hand->transform(), &stranger->transform(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arm->transform().SetParent(nullptr, false);
        hand->transform().SetParent(c.handParent, false);
        arm->transform().SetParent(c.armParent, false);
        arm->transform().SetLocalPosition(away);
        hand->transform().SetLocalPosition(away);
        Run(0.125f);
        EXPECT_EQ(ArmPos(), c.armMoved ? Vec3(1, 0, 0) : away);
        EXPECT_EQ(hand->transform().localPosition(), c.handMoved ? Vec3(0, 2, 0) : away);
    }
    // A destroyed arm is skipped with both its tracks; the hand, below the rig again, still moves.
    hand->transform().SetParent(&rig->transform(), false);
    hand->transform().SetLocalPosition(away);
    engine.world().DestroyImmediate(arm);
    Run(0.125f);
    EXPECT_EQ(hand->transform().localPosition(), Vec3(0, 2, 0));
}

// A held pose is not written again, so the parts below do not count as moved; but a pose changed by
// someone else is put back, and the pose is always the conversion's own.
TEST_F(AnimatorTest, AHeldPoseIsNotWrittenAgainButIsPutBackWhenChanged) {
    animator->Play("Reach");
    Run(0.25f);
    const Quat reach = glm::normalize(math::Euler(0, 90, 0));
    auto shows = [&](const Quat& q) {
        const Quat r = arm->transform().localRotation();
        return std::memcmp(&r, &q, sizeof r) == 0;
    };
    EXPECT_TRUE(shows(reach));
    const std::uint32_t still = hand->transform().version();
    Run(0.5f);
    EXPECT_EQ(hand->transform().version(), still);
    arm->transform().SetLocalRotation(math::Identity());
    Run(0.125f);
    EXPECT_TRUE(shows(reach));
    // Cross-fading back writes the blend every frame, then the end pose again.
    animator->CrossFade("Rest", 0.25f);  // half a second of Reach's 2 s
    Run(0.25f);
    EXPECT_FALSE(shows(reach));
    EXPECT_FALSE(shows(math::Identity()));
    Run(0.25f);
    EXPECT_TRUE(shows(math::Identity()));
    arm->transform().SetLocalRotation(reach);
    Run(0.125f);
    EXPECT_TRUE(shows(math::Identity()));
}

// The animator keeps the key pair it last sampled, or the value held before the first key or after
// the last; what it writes is the track's own sample, bit for bit, forwards and backwards, on key
// times, before the first key and after the last, across the loop and held at the end.
TEST_F(AnimatorTest, WritesTheTracksOwnSampleAsTheTimeMoves) {
    for (const char* loop : {"true", "false"}) {
        auto clip = Clip(std::string(R"({"name": "Pulse", "length": 1, "loop": )") + loop + R"(, "tracks": [
            {"node": "Arm/Hand", "property": "scale",
             "keys": [[0.1, -0.5, -0.0, 3], [0.25, 2, 1e-3, 3], [0.3, 7, -1, 2.5], [0.9, -0.5, -0.0, 3]]},
            {"node": "Arm", "property": "scale", "keys": [[0.5, -0.0, 2, 3]]},
            {"node": "", "property": "scale", "keys": [[0, -0.0, 1, 1], [0.5, 2, 2, -0.0]]}]})");
        animator->AddState(clip);
        animator->SetSpeed(1.0f);
        animator->Play("Pulse");
        auto samplesShown = [&] {
            const float time = animator->stateTime();
            const Vec3 want[3] = {clip->tracks[0].Sample(time), clip->tracks[1].Sample(time),
                                  clip->tracks[2].Sample(time)};
            const Vec3 got[3] = {hand->transform().localScale(), arm->transform().localScale(),
                                 rig->transform().localScale()};
            return std::memcmp(want, got, sizeof want) == 0;
        };
        // Back onto the first key from inside the first pair: its value, -0 and all.
        engine.Frame(0.2f);
        animator->SetSpeed(-1.0f);
        engine.Frame(0.1f);
        ASSERT_EQ(animator->stateTime(), 0.1f);
        EXPECT_TRUE(samplesShown()) << loop;
        const std::vector<float> steps = {0.0f,  0.125f, 0.125f, 0.01f, 0.04f,
                                          1e-7f, 0.2f,   0.325f, 0.05f, 0.3f};
        for (float speed : {1.0f, -1.0f, 0.7f}) {
            animator->SetSpeed(speed);
            for (int round = 0; round < 3; ++round) {
                for (float dt : steps) {
                    engine.Frame(dt);
                    ASSERT_TRUE(samplesShown())
                        << loop << " speed " << speed << " at " << animator->stateTime();
                }
            }
        }
    }
}

TEST(AnimatorContent, ReadsClipsFromContentAndPlaysTheDefaultState) {
    auto dir = std::filesystem::temp_directory_path() / "rw_animator_content_test";
    std::filesystem::create_directories(dir / "Anims");
    std::ofstream(dir / "Anims" / "Idle.json") << R"({"name": "Idle", "loop": true, "length": 1,
        "tracks": [{"node": "Head", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]})";
    std::ofstream(dir / "Anims" / "Nod.json") << R"({"name": "Nod", "length": 1,
        "tracks": [{"node": "Head", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 30, 0, 0]]}]})";
    std::ofstream(dir / "Good.json") << R"({"name": "Npc", "children": [{"name": "Head"}],
        "components": [{"type": "Animator", "clips": ["Anims/Idle.json", "Anims/Nod.json"], "speed": 0.5}]})";
    std::ofstream(dir / "BadClip.json")
        << R"({"name": "Npc", "components": [{"type": "Animator", "clips": ["Anims/Idle.json", "Anims/None.json"]}]})";
    std::ofstream(dir / "BadDefault.json")
        << R"({"name": "Npc", "components": [{"type": "Animator", "clips": ["Anims/Idle.json"], "defaultState": "Run"}]})";

    RegisterAnimComponents();
    ContentRoot content(dir);
    ContentRoot::SetCurrent(&content);
    {
        Engine engine;
        InstallAnimators(engine);
        SceneLoader loader(content, ComponentRegistry::Instance());
        GameObject* npc = loader.Instantiate("Good.json", engine.world());
        auto* animator = npc->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasState("Nod"));
        engine.Frame(0.25f);
        EXPECT_EQ(animator->currentStateName(), "Idle");  // the first clip, at half speed
        EXPECT_NEAR(npc->transform().Find("Head")->localPosition().y, 0.125f, 1e-5f);

        // A second instance (a copy of the first read) plays from its start on its own nodes.
        GameObject* other = loader.Instantiate("Good.json", engine.world());
        auto* otherAnimator = other->GetComponent<Animator>();
        ASSERT_NE(otherAnimator, animator);
        EXPECT_FLOAT_EQ(otherAnimator->speed(), 0.5f);
        engine.Frame(0.25f);
        EXPECT_EQ(otherAnimator->currentStateName(), "Idle");
        EXPECT_NEAR(other->transform().Find("Head")->localPosition().y, 0.125f, 1e-5f);
        EXPECT_NEAR(npc->transform().Find("Head")->localPosition().y, 0.25f, 1e-5f);

        auto expectFault = [&](const char* file, const char* where) {
            try {
                loader.Instantiate(file, engine.world());
                ADD_FAILURE() << file << " loaded";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
            }
        };
        expectFault("BadClip.json", "BadClip.json: /components/0/clips/1: Anims/None.json");
        expectFault("BadDefault.json", "BadDefault.json: /components/0/defaultState");
    }
    ContentRoot::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
