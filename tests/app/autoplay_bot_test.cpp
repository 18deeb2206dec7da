#include "app/autoplay_bot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <vector>

#include "app/level_tally.h"
#include "app/monster_spotter.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_tree.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

constexpr int kMonsterLayer = 8;
constexpr double kFrame = 1.0 / 60.0;

// A camera behind a gun whose aim point turns with the finger's drag, as a player's gun does: the
// pitch and yaw change by `perPixel` degrees for each pixel dragged while the finger is down, within
// limits; and a monster ahead with a heart and an ordinary part.
class BotWorld : public ::testing::Test {
protected:
    BotWorld() {
        engine::Screen::SetSize(1080, 1920);
        engine::Layers::SetName(kMonsterLayer, "Monster");
        Input::Reset();
        GameObject* cam = world.CreateObject("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0, 1.2f, -2});
        gun = world.CreateObject("Gun");
        gun->transform().SetPosition({0, 0.8f, 0});
        GameObject* arm = world.CreateObject("ArmPoint");
        arm->transform().SetParent(&gun->transform(), false);
        arm->transform().SetLocalPosition({0, 0, 6});
        armPoint = arm;

        monster = world.CreateObject("Monster1");
        monster->AddComponent<engine::Animator>();
        monster->SetLayer(kMonsterLayer);
        monster->transform().SetPosition({1.5f, 1.0f, 9});
        torso = Part("Torso", {0, 0, -0.6f});  // nearer the camera than the heart
        heart = Part("Monster_5", {-0.4f, 0.9f, 0});
    }
    ~BotWorld() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Layers::Reset();
        Input::Reset();
    }

    GameObject* Part(const std::string& name, Vec3 local) {
        GameObject* p = world.CreateObject(name);
        p->SetLayer(kMonsterLayer);
        p->transform().SetParent(&monster->transform(), false);
        p->transform().SetLocalPosition(local);
        p->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        p->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
        p->AddComponent<engine::BoxCollider>();
        p->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        return p;
    }

    Vec2 Screen(const GameObject* go) const {
        Vec3 s = camera->WorldToScreenPoint(go->transform().position());
        return {s.x, s.y};
    }
    /// Where the bot should aim on this part: the middle of its mesh.
    Vec2 PartScreen(const GameObject* part) const {
        for (const SeenPart& p : MonsterSpotter().See(world, *camera)) {
            if (p.part == part)
                return p.screen;
        }
        ADD_FAILURE() << part->name() << " not seen";
        return {};
    }
    float AimError(const GameObject* part) const { return glm::length(Screen(armPoint) - PartScreen(part)); }

    /// One frame: the bot acts, then the gun follows the finger's drag of this frame.
    void Frame(AutoplayBot& bot) {
        Input::BeginFrame();
        now += kFrame;
        bot.Poll(now);
        const bool held = Input::GetMouseButton(0);
        const Vec2 p = Input::mousePosition();
        if (held && wasHeld) {
            Vec2 d = p - lastFinger;
            pitch = std::clamp(pitch - d.y * perPixel.y, -33.0f, 20.0f);
            yaw = std::clamp(yaw + d.x * perPixel.x, -20.0f, 20.0f);
            gun->transform().SetLocalEulerAngles({pitch, yaw, 0});
        }
        if (held && !wasHeld)
            ++presses;
        wasHeld = held;
        lastFinger = p;
    }
    void Frames(AutoplayBot& bot, int n) {
        for (int i = 0; i < n; ++i)
            Frame(bot);
    }
    AutoplayBot Bot(double skill, int levels = 0) {
        return AutoplayBot(world, tally, BotSettings{skill, levels, 7},
                           [this](const LevelTally::Level& l) { played.push_back(l); });
    }

    engine::Engine engine;
    engine::World& world = engine.world();
    engine::Camera* camera = nullptr;
    GameObject* gun = nullptr;
    const GameObject* armPoint = nullptr;
    GameObject* monster = nullptr;
    GameObject* torso = nullptr;
    GameObject* heart = nullptr;
    LevelTally tally;
    std::vector<LevelTally::Level> played;
    Vec2 perPixel{0.1f, 0.1f};
    float pitch = 0.0f, yaw = 0.0f;
    bool wasHeld = false;
    Vec2 lastFinger{0.0f};
    int presses = 0;
    double now = 0.0;
};

// The drag-to-aim loop settles on the heart whatever the gun's response to a pixel of drag, its
// direction included: the bot learns it from what its drags do.
TEST_F(BotWorld, DragsTheAimOntoTheHeartAndHoldsFire) {
    const Vec2 responses[] = {{0.1f, 0.1f}, {-0.1f, 0.1f}, {0.1f, -0.1f}, {0.35f, 0.35f}, {0.03f, 0.03f}};
    for (Vec2 response : responses) {
        SCOPED_TRACE(testing::Message() << "degrees per pixel " << response.x << ", " << response.y);
        perPixel = response;
        pitch = yaw = 0.0f;
        gun->transform().SetLocalEulerAngles({0, 0, 0});
        AutoplayBot bot = Bot(1.0);
        const float start = AimError(heart);
        ASSERT_GT(start, 100.0f);
        Frames(bot, 240);
        EXPECT_TRUE(bot.fingerDown());
        EXPECT_TRUE(Input::GetMouseButton(0)) << "the finger is down, so the gun fires";
        EXPECT_LT(AimError(heart), 6.0f) << "from " << start << " px";
        EXPECT_EQ(presses, 1) << "one steady drag, no letting go";
        Input::SetMouseButton(0, false);
        wasHeld = false;
        presses = 0;
    }
}

TEST_F(BotWorld, TurnsToWhatIsLeftOfTheMonsterAndLetsGoWhenItIsGone) {
    AutoplayBot bot = Bot(1.0);
    Frames(bot, 180);
    ASSERT_LT(AimError(heart), 6.0f);

    // A part that died leaves the monster: the bot aims at the part still on it.
    GameObject* loose = world.CreateObject("Loose");
    heart->transform().SetParent(&loose->transform(), true);
    Frames(bot, 180);
    EXPECT_LT(AimError(torso), 6.0f);
    EXPECT_TRUE(bot.fingerDown());

    // A part thrown by the physics is no target either: nothing is left, the finger comes up.
    torso->GetComponent<engine::Rigidbody>()->SetKinematic(false);
    Frames(bot, 2);
    EXPECT_FALSE(bot.fingerDown());
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(BotWorld, SeesOnlyLivingMonsterPartsOnScreenAndValuesHeartsMost) {
    GameObject* behind = Part("Monster_2", {0, 0, -20});     // behind the camera
    GameObject* stranger = world.CreateObject("Monster_6");  // a heart's name, but no monster's part
    stranger->SetLayer(kMonsterLayer);
    stranger->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
    stranger->AddComponent<engine::BoxCollider>();
    GameObject* plain = Part("Monster_11", {0.5f, 0, 0});
    plain->SetLayer(0);  // not on the monster layer
    GameObject* ghost = Part("Monster_3", {0.3f, 0.3f, 0});
    ghost->GetComponent<engine::BoxCollider>()->SetEnabled(false);

    std::vector<std::string> names;
    for (const SeenPart& p : MonsterSpotter().See(world, *camera)) {
        names.push_back(p.part->name());
        EXPECT_EQ(p.monster, monster);
        EXPECT_EQ(p.value, p.part == heart ? 3 : 1);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Monster_5", "Torso"}));
    (void)behind;
    // Every valued name, and names one step from one of them.
    for (auto [name, value] : std::vector<std::pair<std::string, int>>{{"Monster_5", 3},
                                                                       {"Monster_6", 3},
                                                                       {"Monster_9", 3},
                                                                       {"Monster_17", 3},
                                                                       {"Monster_18_1", 3},
                                                                       {"Monster_19", 3},
                                                                       {"Monster_2", 2},
                                                                       {"Monster_3", 2},
                                                                       {"Monster_4", 2},
                                                                       {"Monster_11", 2},
                                                                       {"Monster_1", 1},
                                                                       {"Monster_7", 1},
                                                                       {"Monster_18", 1},
                                                                       {"Monster_18_2", 1},
                                                                       {"Monster_12", 1},
                                                                       {"Monster_2x", 1},
                                                                       {"Monster_", 1},
                                                                       {"Monster5", 1},
                                                                       {"Skull", 1}}) {
        GameObject* go = world.CreateObject(name);
        EXPECT_EQ(MonsterSpotter::PartValue(*go), value) << name;
    }
    EXPECT_EQ(MonsterSpotter::FindArmPoint(world), armPoint);
    gun->SetActive(false);
    EXPECT_EQ(MonsterSpotter::FindArmPoint(world), nullptr);
}

// One spotter keeps what it read of the objects' components between looks: each look must still see
// what changed since (a body added, a collider or animator switched off, an object gone and another
// in its place).
TEST_F(BotWorld, OneSpotterSeesWhatChangedBetweenLooks) {
    MonsterSpotter spotter;
    auto seen = [&] {
        std::vector<std::string> names;
        for (const SeenPart& p : spotter.See(world, *camera))
            names.push_back(p.part->name());
        std::sort(names.begin(), names.end());
        return names;
    };
    GameObject* late = Part("Monster_9", {0.2f, 0.5f, 0});
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    GameObject* later = Part("Monster_17", {-0.2f, 0.5f, 0});
    later->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    GameObject* bare = world.CreateObject("Arm");  // a part without a body of its own
    bare->SetLayer(kMonsterLayer);
    bare->transform().SetParent(&monster->transform(), false);
    bare->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
    bare->AddComponent<engine::BoxCollider>();
    ASSERT_EQ(seen(), (std::vector<std::string>{"Arm", "Monster_5", "Torso"}));

    bare->AddComponent<engine::Rigidbody>();  // thrown by the physics from now on
    torso->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_5"}));

    world.DestroyImmediate(heart);
    GameObject* next = Part("Monster_6", {-0.4f, 0.9f, 0});
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_6"}));

    monster->GetComponent<engine::Animator>()->SetEnabled(false);
    EXPECT_TRUE(seen().empty()) << "a monster that no longer moves is dead";
    monster->GetComponent<engine::Animator>()->SetEnabled(true);
    world.DestroyImmediate(next);
    EXPECT_TRUE(seen().empty());

    // A renderer switched on long after the first look (none of the renderers seen then), off and
    // on again, and an object that goes at the end of the frame (its renderer listed until then).
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_9"}));
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_TRUE(seen().empty());
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_9"}));
    // One leaves the list and another joins it between two looks (the list as long as before).
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    later->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_17"}));
    late->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    world.Destroy(later);
    EXPECT_EQ(seen(), (std::vector<std::string>{"Monster_9"}));
    world.Destroy(late);
    EXPECT_TRUE(seen().empty()) << "an object on its way out";
}

// A clumsy bot reacts later, aims worse and lets go now and then; a sharp one does none of that.
TEST_F(BotWorld, SkillScalesReactionAimAndLettingGo) {
    struct Run {
        int framesToTarget = -1;
        float meanError = 0.0f;
        int presses = 0;
    };
    auto play = [&](double skill) {
        pitch = yaw = 0.0f;
        gun->transform().SetLocalEulerAngles({0, 0, 0});
        Input::Reset();
        wasHeld = false;
        presses = 0;
        AutoplayBot bot = Bot(skill);
        Run r;
        float sum = 0.0f;
        int counted = 0;
        for (int f = 0; f < 60 * 20; ++f) {
            Frame(bot);
            float e = AimError(heart);
            if (r.framesToTarget < 0 && e < 25.0f)
                r.framesToTarget = f;
            if (f >= 120) {
                sum += e;
                ++counted;
            }
        }
        r.meanError = sum / counted;
        r.presses = presses;
        return r;
    };
    Run sharp = play(1.0);
    Run clumsy = play(0.0);
    ASSERT_GE(sharp.framesToTarget, 0);
    ASSERT_GE(clumsy.framesToTarget, 0) << "even a clumsy bot gets there";
    EXPECT_LT(sharp.framesToTarget, clumsy.framesToTarget);
    EXPECT_LT(sharp.meanError, 3.0f);
    EXPECT_GT(clumsy.meanError, sharp.meanError + 5.0f);
    EXPECT_EQ(sharp.presses, 1);
    EXPECT_GT(clumsy.presses, 3) << "over 20 s a clumsy bot lets go several times";
}

class BotForms : public BotWorld {
protected:
    BotForms() {
        GameObject* canvasObject = world.CreateObject("Form");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::RectTransform>();
        form = canvasObject;
    }
    GameObject* Node(const std::string& name, Vec2 position) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetParent(&form->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {200, 100};
        rt->SetAnchoredPosition(position);
        return go;
    }
    /// Frames until the bot presses, at most `limit`; where it pressed in `at`.
    int FramesToPress(AutoplayBot& bot, int limit, Vec2& at) {
        for (int f = 0; f < limit; ++f) {
            Frame(bot);
            if (Input::GetMouseButtonDown(0)) {
                at = Input::mousePosition();
                return f;
            }
        }
        return -1;
    }
    static std::string Line(const std::string& kind, const std::string& fields, double rt) {
        return R"({"t":0,"rt":)" + std::to_string(rt) + R"(,"frame":0,"kind":")" + kind + "\"" + fields + "}";
    }
    GameObject* form = nullptr;
};

TEST_F(BotForms, TapsStartThenTheResultButtonAndReportsTheLevel) {
    monster->SetActive(false);
    gun->SetActive(false);
    AutoplayBot bot = Bot(0.8, 1);
    GameObject* start = Node("StartButton", {0, -300});
    Vec2 at;
    int f = FramesToPress(bot, 120, at);
    ASSERT_GE(f, 5) << "a reaction first";
    EXPECT_NEAR(at.x, 540, 1);
    EXPECT_NEAR(at.y, 660, 1);
    Frame(bot);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a tap lasts one frame";
    start->SetActive(false);

    tally.Read(Line("state", R"(,"state":"Running")", 2.0));
    for (int i = 0; i < 5; ++i)
        tally.Read(Line("shot", R"(,"hit":"Monster_5","layer":"Monster","damage":9)", 3.0));
    tally.Read(Line("shot", R"(,"hit":"Road","layer":"Default","damage":0)", 3.0));
    tally.Read(Line("result", R"(,"success":true,"level":2,"shownLevel":12)", 32.5));

    // The success form: the bot waits for the boarding to be over before it goes on.
    GameObject* next = Node("SuccessBtn", {0, -500});
    Frames(bot, 120);
    EXPECT_EQ(presses, 1) << "no press while the survivors board";
    tally.Read(Line("event", R"(,"name":"NpcSurvivalEvent")", 33.0));
    tally.Read(Line("event", R"(,"name":"NpcSurvivalEvent")", 34.0));
    Node("Panel1", {0, 300});
    f = FramesToPress(bot, 120, at);
    ASSERT_GE(f, 0);
    EXPECT_NEAR(at.y, 460, 1);
    EXPECT_TRUE(played.empty()) << "the level ends when the press is let go";
    Frame(bot);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(LevelTally::Format(played[0]), "level=12 result=success seconds=30.5 rescued=2 shots=6 hits=5");
    EXPECT_TRUE(bot.Done());
    next->SetActive(false);
}

TEST_F(BotForms, TapsTheButtonAWalkOfTheWholeWorldMeetsFirst) {
    monster->SetActive(false);
    gun->SetActive(false);
    Node("StartButton", {0, -300});
    // A second root canvas, made later but placed under a root the walk meets before the form's.
    GameObject* early = world.CreateObject("EarlyForm");
    early->AddComponent<engine::Canvas>();
    early->AddComponent<engine::RectTransform>();
    early->transform().SetParent(&camera->transform(), false);
    GameObject* other = world.CreateObject("StartButton");
    other->transform().SetParent(&early->transform(), false);
    auto* rt = other->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {200, 100};
    rt->SetAnchoredPosition({0, 400});
    std::optional<Vec2> expected = engine::UiTree::FindNodeScreenPoint(world, "StartButton");
    ASSERT_TRUE(expected.has_value());
    ASSERT_NEAR(expected->y, 1360, 1) << "the walk meets the early canvas's button first";

    AutoplayBot bot = Bot(1.0, 1);
    Vec2 at;
    ASSERT_GE(FramesToPress(bot, 120, at), 0);
    EXPECT_NEAR(at.x, expected->x, 0.01f);
    EXPECT_NEAR(at.y, expected->y, 0.01f);
    // With it gone, the form's own button is the one.
    other->SetActive(false);
    Frames(bot, 2);
    expected = engine::UiTree::FindNodeScreenPoint(world, "StartButton");
    ASSERT_TRUE(expected.has_value());
    ASSERT_GE(FramesToPress(bot, 240, at), 0);
    EXPECT_NEAR(at.y, expected->y, 0.01f);
    EXPECT_NEAR(at.y, 660, 1);
}

TEST_F(BotForms, AFailFormIsLeftAfterAReactionAndASuccessFormWithoutItsPanelInTheEnd) {
    monster->SetActive(false);
    AutoplayBot bot = Bot(1.0, 2);
    tally.Read(Line("state", R"(,"state":"Running")", 1.0));
    tally.Read(Line("result", R"(,"success":false,"level":1,"shownLevel":1)", 5.0));
    GameObject* fail = Node("FailBtn", {0, 0});
    Vec2 at;
    ASSERT_GE(FramesToPress(bot, 60, at), 0);
    Frame(bot);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(LevelTally::Format(played[0]), "level=1 result=fail seconds=4.0 rescued=0 shots=0 hits=0");
    // Pressed again a second later (the form is still up): still one level.
    Frames(bot, 90);
    EXPECT_EQ(played.size(), 1u);
    fail->SetActive(false);
    Frames(bot, 2);

    tally.Read(Line("state", R"(,"state":"Running")", 10.0));
    tally.Read(Line("result", R"(,"success":true,"level":1,"shownLevel":2)", 20.0));
    Node("SuccessBtn", {0, 0});
    int f = FramesToPress(bot, static_cast<int>(30 / kFrame), at);
    EXPECT_GE(f * kFrame, AutoplayBot::kEvacuationWait);
    Frame(bot);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(bot.Done());
}

TEST(LevelTally, CountsOnlyTheLevelsOwnLinesAndTheFirstResult) {
    LevelTally tally;
    tally.Read(R"({"t":0,"rt":0.5,"frame":1,"kind":"shot","hit":null,"damage":0})");  // before play
    tally.Read(R"({"t":0,"rt":1,"frame":2,"kind":"state","state":"Running"})");
    tally.Read(R"({"t":0,"rt":2,"frame":3,"kind":"shot","hit":null,"damage":0})");
    tally.Read(R"({"t":0,"rt":2,"frame":3,"kind":"shot","hit":"Monster_5","layer":"Monster","damage":4})");
    tally.Read(R"({"kind":"shot","layer":7})");                     // a field of the wrong type
    tally.Read(R"({"kind":"result","success":"yes","level":[]})");  // counted, with the bad fields as none
    tally.Read(
        R"({"t":0,"rt":9,"kind":"result","success":true,"level":3,"shownLevel":3})");  // a second result
    tally.Read("not json \"kind\":\"shot\"");
    tally.Read(R"({"t":0,"rt":3,"frame":4,"kind":"log","text":"kind shot"})");
    EXPECT_EQ(LevelTally::Format(tally.current()),
              "level=0 result=fail seconds=0.0 rescued=0 shots=3 hits=1");
    LevelTally::Level closed = tally.Close();
    EXPECT_TRUE(closed.decided);
    EXPECT_EQ(LevelTally::Format(tally.current()),
              "level=0 result=undecided seconds=0.0 rescued=0 shots=0 hits=0");
}

// Shot lines are mostly read without a full parse: whatever the line, the count is the one a parse
// gives (a shot when it parses to an object, a hit when its "layer" is the string "Monster").
TEST(LevelTally, CountsShotsAsAParseWould) {
    const char* lines[] = {
        R"({"t":6.6,"rt":6.6,"frame":396,"kind":"shot","damage":12,"hit":"TuskR","layer":"Monster"})",
        R"({"kind":"shot","damage":0,"hit":"RoadPiece7","layer":"Default"})",
        R"({"kind":"shot","hit":null,"damage":-1.5e+3,"ok":true,"no":false})",
        R"( {"kind":"shot" ,"damage": 3, "layer" :"Monster"	}
)",
        R"({"kind":"shot","layer":"Default","layer":"Monster"})",  // the last of a name counts
        R"({"kind":"shot","layer":"Monster","layer":7})",
        R"({"kind":"shot","layer":"Monster"})",  // an escape
        R"({"kind":"shot","hit":"Bone "7"","layer":"Monster"})",
        R"({"kind":"shot","at":{"layer":"Default"},"layer":"Monster"})",  // a nested value
        R"({"kind":"shot","at":[1,2],"layer":"Monster"})",
        "{\"kind\":\"shot\",\"hit\":\"Sch\xc3\xa4"
        "del\",\"layer\":\"Monster\"}",                                // UTF-8
        "{\"kind\":\"shot\",\"hit\":\"\xff\",\"layer\":\"Monster\"}",  // not UTF-8
        "{\"kind\":\"shot\",\"hit\":\"a\tb\",\"layer\":\"Monster\"}",  // a raw tab
        "\xef\xbb\xbf{\"kind\":\"shot\",\"layer\":\"Monster\"}",       // a byte order mark
        R"({"kind":"shot","damage":01,"layer":"Monster"})",
        R"({"kind":"shot","damage":1.,"layer":"Monster"})",
        R"({"kind":"shot","damage":-,"layer":"Monster"})",
        R"({"kind":"shot","ok":truth,"layer":"Monster"})",
        R"({"kind":"shot","layer":"Monster"} x)",
        R"({"kind":"shot","layer":"Monster",})",
        R"({"kind":"shot","layer":"Monster")",
        R"({"kind":"shot" "layer":"Monster"})",
        R"({"kind":"shot","layer":"Monster"}{})",
    };
    for (const char* line : lines) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        const bool shot = j.is_object();
        const bool hit = shot && j.contains("layer") && j["layer"].is_string() && j["layer"] == "Monster";
        LevelTally tally;
        tally.Read(line);
        EXPECT_EQ(tally.current().shots, shot ? 1 : 0) << line;
        EXPECT_EQ(tally.current().hits, hit ? 1 : 0) << line;
    }
}

}  // namespace
}  // namespace app
