// The horde in a whole headless level: the group's places, the monsters' states and hit points, their
// body parts, the triggers and the last monster's death, seen through the game objects and the trace.

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "framework/entity_manager.h"
#include "framework/event_pool.h"
#include "framework/form_manager.h"
#include "framework/framework.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/monster_entity_data.h"
#include "game/flow/game_boss_hp_event.h"
#include "game/flow/game_result_args.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/normal_game.h"
#include "game/game_entry.h"
#include "game/monsters/end_component.h"
#include "game/monsters/monster_body.h"
#include "game/monsters/monster_entity.h"
#include "game/monsters/monster_root_entity.h"
#include "game/monsters/show_monster.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/gun_entity.h"
#include "runtime_fixture.h"

namespace app {
namespace {

using ZorSpace::GameEntry;
using ZorSpace::MonsterBody;
using ZorSpace::MonsterBodyType;
using ZorSpace::MonsterEntity;
using ZorSpace::MonsterRootEntity;
using ZorSpace::MonsterState;
using json = nlohmann::json;

// What the forms would hear: the events have no other listener yet, and unheard events are dropped.
std::vector<float> g_bossHp;
std::vector<int> g_endPanels;
void OnBossHp(framework::EventSender, const framework::GameEventArgs& e) {
    g_bossHp.push_back(static_cast<const ZorSpace::GameBossHpEvent&>(e).HPProgress);
}
void OnEnd(framework::EventSender, const framework::GameEventArgs& e) {
    g_endPanels.push_back(static_cast<int>(static_cast<const ZorSpace::GamenEndEvent&>(e).m_OpenType));
}

class Monsters : public testing_support::RuntimeTest {
protected:
    MonsterRootEntity* root() { return game()->MonsterRoot.Get(); }
    std::vector<MonsterEntity*> monsters() {
        return root() ? root()->CachedMonsters() : std::vector<MonsterEntity*>{};
    }
    framework::EntityManager& entities() { return runtime->framework().entities(); }

    /// Starts level 1 and waits for the opening sequence's first monster.
    MonsterEntity* StartToBoss() {
        BootToLoaded();
        game()->StartGame();
        EXPECT_TRUE(RunUntil([this] { return !monsters().empty(); }, 400));
        return monsters().empty() ? nullptr : monsters()[0];
    }
    /// Shows the level's monster `n` and waits until the group has `count` monsters.
    void ShowAndWait(int n, size_t count) {
        root()->ShowMonster(n);
        ASSERT_TRUE(RunUntil([&] { return monsters().size() == count; }, 30));
    }
    static MonsterBody* PartOfType(MonsterEntity* m, MonsterBodyType type) {
        for (MonsterBody* b : m->CachedBody()) {
            if (b->m_CachedBodyType == type)
                return b;
        }
        return nullptr;
    }
    int CountLines(const std::function<bool(const json&)>& match) const {
        int n = 0;
        for (const json& j : Lines())
            n += match(j) ? 1 : 0;
        return n;
    }
    void RunScript(const std::string& text, const std::function<void(Options&)>& more = {}) {
        auto script = save.parent_path() / (save.filename().string() + "_script.json");
        std::ofstream(script) << text;
        scripts.push_back(script);
        Boot([&](Options& o) {
            o.script = script.string();
            if (more)
                more(o);
        });
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
    }
    void Listen() {
        g_bossHp.clear();
        g_endPanels.clear();
        GameEntry::Event->Subscribe(ZorSpace::GameBossHpEvent::EventId(), &OnBossHp);
        GameEntry::Event->Subscribe(ZorSpace::GamenEndEvent::EventId(), &OnEnd);
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        for (auto& s : scripts)
            std::filesystem::remove(s);
    }
    std::vector<std::filesystem::path> scripts;
};

// Rows of two behind the anchor: row 0 at −3, row 1 at −7, deeper rows spread, whatever the draws.
TEST_F(Monsters, TheFirstFourPlacesLieAtMinusThreeAndMinusSeven) {
    for (unsigned seed : {1u, 99u}) {
        Boot([seed](Options& o) { o.seed = seed; });
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); }));
        engine::Transform* points = root()->PointRoot();
        ASSERT_NE(points, nullptr);
        ASSERT_GE(points->childCount(), 8);
        const float expected[] = {-3, -3, -7, -7};
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(points->GetChild(i)->localPosition().z, expected[i]) << "place " << i;
        for (int i = 4; i < 6; ++i) {
            float z = points->GetChild(i)->localPosition().z;
            EXPECT_TRUE(z == -11.0f || z == -10.0f) << "place " << i << " at " << z;
        }
        runtime.reset();
    }
}

// The opening sequence's monster is the level's first: placed on its birth point, in the group's
// first place, attacking 1.2 s after it appears; its first attack shakes no camera, the next ones do.
TEST_F(Monsters, TheFirstMonsterAttacksAfterItsDelayAndShakesOnlyFromItsSecondAttack) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->MonsterData()->FirstMonster);
    EXPECT_EQ(boss->CahcedIndex, 0);
    EXPECT_EQ(boss->Target(), root()->PointRoot()->GetChild(0));
    EXPECT_EQ(boss->Hp, boss->MonsterData()->Hp);
    EXPECT_EQ(boss->CurrentState(), MonsterState::Run);
    EXPECT_EQ(root()->GetFirstMonsterTranform(), &boss->transform());
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == MonsterState::Attrack; }, 90));
    // Attack 1 s, cool-down AttrackCoolTime, pursuit PursuitTime1, then the second attack.
    const auto* d = boss->MonsterData();
    Seconds(1.0 + d->AttrackCoolTime + d->PursuitTime1 + 1.2);
    std::vector<bool> shakes;
    for (const json& j : Lines("monster")) {
        if (j["op"] == "attack")
            shakes.push_back(j["shake"]);
    }
    ASSERT_GE(shakes.size(), 2u);
    EXPECT_FALSE(shakes[0]);
    EXPECT_TRUE(shakes[1]);
    EXPECT_GE(Lines("vibrate").size(), 2u) << "every attack vibrates";
}

// Armour at or above the damage: the hit still counts (ChangeHp(0): the hit-point event), still
// shows the hit effect and plays the hit sound, and the floating number is 0.
TEST_F(Monsters, AHitNoStrongerThanTheArmourStillShowsAndSounds) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    MonsterBody* part = PartOfType(boss, MonsterBodyType::Static);
    ASSERT_NE(part, nullptr);
    ASSERT_GT(part->Armor(), 0);
    Listen();
    const int before = static_cast<int>(Lines().size());
    part->BulletFadeBack(part->Armor(), part->transform().position());
    Frames(2);
    EXPECT_EQ(boss->Hp, boss->MonsterData()->Hp);
    EXPECT_EQ(part->LastShownDamage(), 0);
    EXPECT_GT(part->HitSoundSerial(), 0) << "sound 1001 played";
    auto lines = Lines();
    bool effect = false;
    for (size_t i = before; i < lines.size(); ++i) {
        const json& j = lines[i];
        effect |= j["kind"] == "entity" && j["op"] == "show" &&
                  j["asset"] == "Assets/GameMain/Prefabs/Effects/PartHit.json";
    }
    EXPECT_TRUE(effect);
    EXPECT_EQ(g_bossHp, std::vector<float>{1.0f}) << "ChangeHp(0) still reports the hit points";
}

// A killing hit: every part flies off, the monster leaves the group before its hit points are heard
// (ratio at or below 0, which hides the boss bar), and later hits on its parts change nothing.
TEST_F(Monsters, AKillingHitReportsZeroAfterTheMonsterLeftTheGroup) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    Listen();
    MonsterBody* heart = PartOfType(boss, MonsterBodyType::Heart);
    ASSERT_NE(heart, nullptr);
    const int serial = boss->Id();
    heart->BulletFadeBack(boss->Hp + heart->Armor() + 5, heart->transform().position());
    EXPECT_TRUE(boss->Death);
    EXPECT_EQ(boss->Hp, 0);
    EXPECT_TRUE(monsters().empty());
    EXPECT_FALSE(entities().HasEntity(serial));
    EXPECT_EQ(heart->HitSoundSerial(), 0) << "a heart hit plays no sound";
    Frames(2);
    ASSERT_EQ(g_bossHp.size(), 1u);
    EXPECT_LE(g_bossHp[0], 0.0f);
    heart->BulletFadeBack(50, heart->transform().position());
    Frames(2);
    EXPECT_EQ(g_bossHp.size(), 1u);
    EXPECT_EQ(CountLines([&](const json& j) { return j["kind"] == "monster" && j["op"] == "death"; }), 1);
}

// One floating number per 0.2 s and part, carrying the damage summed since the last one.
TEST_F(Monsters, FloatingNumbersSumTheDamageOverTheirInterval) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    MonsterBody* part = PartOfType(boss, MonsterBodyType::Static);
    ASSERT_NE(part, nullptr);
    const int e = 10;  // effective damage of each hit
    auto hit = [&] { part->BulletFadeBack(e + part->Armor(), part->transform().position()); };
    hit();
    EXPECT_EQ(part->LastShownDamage(), e);
    Seconds(0.1);
    hit();
    EXPECT_EQ(part->LastShownDamage(), e) << "within 0.2 s: no new number";
    Seconds(0.15);
    hit();
    EXPECT_EQ(part->LastShownDamage(), 2 * e) << "the held hit and this one";
    EXPECT_EQ(boss->Hp, boss->MonsterData()->Hp - 3 * e);
    int hpLines = CountLines(
        [&](const json& j) { return j["kind"] == "monster" && j["op"] == "hp" && j["id"] == boss->Id(); });
    EXPECT_EQ(hpLines, 4) << "shown, then each of the three hits";
}

// A monster stunned close to its place pursues again; one far from it dashes back and attacks.
TEST_F(Monsters, AStunEndsInPursuitNearThePlaceAndInADashAndAttackFarFromIt) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    // After its opening attack and cool-down, pursuing near its place.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == MonsterState::AttrackCool; }, 200));
    ASSERT_TRUE(RunUntil(
        [&] { return boss->CurrentState() == MonsterState::Run && boss->DistanceWithTarget() < 2.0f; }, 900));
    const auto* d = boss->MonsterData();
    boss->m_VertigoTime = d->PursuitTime2;
    boss->ChangeState(MonsterState::Vertigo);
    Seconds(d->PursuitTime2 - 0.1);
    EXPECT_EQ(boss->CurrentState(), MonsterState::Vertigo);
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() != MonsterState::Vertigo; }, 20));
    EXPECT_EQ(boss->CurrentState(), MonsterState::Run);

    boss->transform().SetPosition(boss->Target()->position() + engine::Vec3(0, 0, -12));
    boss->m_VertigoTime = d->PursuitTime2;
    boss->ChangeState(MonsterState::Vertigo);
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() != MonsterState::Vertigo; }, 200));
    EXPECT_EQ(boss->CurrentState(), MonsterState::Sprint);
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() != MonsterState::Sprint; }, 200));
    EXPECT_EQ(boss->CurrentState(), MonsterState::Attrack);
    EXPECT_LT(boss->DistanceWithTarget(), 2.0f) << "the dash brought it back";
}

// When the front monster dies, the one at index 2 moves up to index 1, takes place 1 and attacks on
// its next pursuit cycle; a monster further back never attacks by pursuit.
TEST_F(Monsters, WhenTheFrontMonsterDiesTheThirdMovesUpAndAttacks) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    ShowAndWait(1, 2);
    ShowAndWait(2, 3);
    MonsterEntity* third = monsters()[2];
    EXPECT_EQ(third->CahcedIndex, 2);
    Seconds(third->MonsterData()->PursuitTime1 + 2.5);
    EXPECT_EQ(CountLines([&](const json& j) {
                  return j["kind"] == "monster" && j["op"] == "attack" && j["id"] == third->Id();
              }),
              0);

    boss->ChangeHp(-boss->Hp);
    EXPECT_TRUE(boss->Death);
    ASSERT_EQ(monsters().size(), 2u);
    EXPECT_EQ(monsters()[1], third);
    EXPECT_EQ(third->CahcedIndex, 1);
    EXPECT_EQ(third->Target(), root()->PointRoot()->GetChild(1));
    ASSERT_TRUE(RunUntil([&] { return third->CurrentState() == MonsterState::Attrack; }, 70));
}

// Fall ratios (1 / (c + 0.6)) × (i + 1): a part falls at the first hit that takes the monster to its
// ratio or below, stuns the monster and flies off; its hit points and breaking off are in the trace.
TEST_F(Monsters, DynamicPartsFallAtTheirRatiosAndStunTheMonster) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    // Keep exactly two dynamic parts on the pooled object, then show it again.
    int dynamicSeen = 0;
    for (auto* r : boss->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (ZorSpace::BodyTypeOfPartName(r->gameObject()->name()) == MonsterBodyType::Dynamic &&
            ++dynamicSeen > 2)
            r->gameObject()->SetActive(false);
    }
    ASSERT_GE(dynamicSeen, 2);
    engine::GameObject* object = boss->gameObject();
    boss->ChangeHp(-boss->Hp);
    ASSERT_TRUE(monsters().empty());
    root()->ShowFirstMonster();
    ASSERT_TRUE(RunUntil([this] { return !monsters().empty(); }, 10));
    MonsterEntity* m = monsters()[0];
    ASSERT_EQ(m->gameObject(), object) << "the pooled object is shown again";
    ASSERT_EQ(m->CachedDynamic().size(), 2u);
    EXPECT_NEAR(m->CachedDynamic()[0]->m_DynamicFallRatio, 0.385f, 0.001f);
    EXPECT_NEAR(m->CachedDynamic()[1]->m_DynamicFallRatio, 0.769f, 0.001f);

    MonsterBody* first = m->CachedDynamic()[0];
    MonsterBody* second = m->CachedDynamic()[1];
    const int full = m->MonsterData()->Hp;
    // Down to 80 %: nothing falls. Then to 76 %: the second part (ratio 0.769) falls.
    m->ChangeHp(-(full / 5));
    EXPECT_EQ(m->CachedDynamic().size(), 2u);
    m->ChangeHp(-(full * 4 / 100));
    ASSERT_EQ(m->CachedDynamic().size(), 1u);
    EXPECT_EQ(m->CachedDynamic()[0], first);
    EXPECT_FALSE(second->Available());
    EXPECT_NE(second->transform().parent()->gameObject().name().find("(loose)"), std::string::npos);
    EXPECT_EQ(m->CurrentState(), MonsterState::Vertigo);
    EXPECT_EQ(CountLines([&](const json& j) {
                  return j["kind"] == "part" && j["op"] == "off" && j["monster"] == m->Id() &&
                         j["name"] == second->gameObject()->name();
              }),
              1);
    // A hit that passes the last threshold knocks off the first part, even with no damage left over.
    m->ChangeHp(-(full * 40 / 100));
    EXPECT_TRUE(m->CachedDynamic().empty());
    EXPECT_FALSE(first->Available());
    for (auto* r : object->GetComponentsInChildren<engine::MeshRenderer>(true))
        r->gameObject()->SetActive(true);
}

// With one dynamic part the ratio is 1 / 1.6.
TEST_F(Monsters, OneDynamicPartFallsAtSixtyTwoAndAHalfPercent) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    int dynamicSeen = 0;
    for (auto* r : boss->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (ZorSpace::BodyTypeOfPartName(r->gameObject()->name()) == MonsterBodyType::Dynamic &&
            ++dynamicSeen > 1)
            r->gameObject()->SetActive(false);
    }
    boss->ChangeHp(-boss->Hp);
    root()->ShowFirstMonster();
    ASSERT_TRUE(RunUntil([this] { return !monsters().empty(); }, 10));
    MonsterEntity* m = monsters()[0];
    ASSERT_EQ(m->CachedDynamic().size(), 1u);
    EXPECT_FLOAT_EQ(m->CachedDynamic()[0]->m_DynamicFallRatio, 0.625f);
    const int full = m->MonsterData()->Hp;
    m->ChangeHp(-(full * 37 / 100));  // 63 % left
    EXPECT_EQ(m->CachedDynamic().size(), 1u);
    m->ChangeHp(-(full / 100));  // 62 %
    EXPECT_TRUE(m->CachedDynamic().empty());
    EXPECT_EQ(m->CurrentState(), MonsterState::Vertigo);
}

// A monster that died (all its parts flew off) shows again whole: every part back on it, in place,
// and running.
TEST_F(Monsters, AMonsterShownAgainAfterDyingHasAllItsParts) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    engine::GameObject* object = boss->gameObject();
    struct Pose {
        engine::Transform* parent;
        engine::Vec3 local;
    };
    std::map<engine::GameObject*, Pose> before;
    for (MonsterBody* b : boss->CachedBody())
        before[b->gameObject()] = {b->transform().parent(), b->transform().localPosition()};
    const size_t parts = before.size();
    ASSERT_GT(parts, 3u);

    // Killed in the middle of its first swing: the swing lands nowhere, now or at the next show.
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == MonsterState::Attrack; }, 90));
    boss->ChangeHp(-boss->Hp);
    EXPECT_EQ(CountLines([&](const json& j) { return j["kind"] == "part" && j["op"] == "off"; }),
              static_cast<int>(parts));
    Seconds(0.5);
    root()->ShowFirstMonster();
    ASSERT_TRUE(RunUntil([this] { return !monsters().empty(); }, 10));
    MonsterEntity* again = monsters()[0];
    ASSERT_EQ(again->gameObject(), object);
    EXPECT_EQ(again->CurrentState(), MonsterState::Run);
    EXPECT_EQ(CountLines([](const json& j) { return j["kind"] == "monster" && j["op"] == "attack"; }), 0);
    EXPECT_EQ(again->CachedBody().size(), parts);
    for (MonsterBody* b : again->CachedBody()) {
        EXPECT_TRUE(b->Available());
        ASSERT_TRUE(before.count(b->gameObject()));
        EXPECT_EQ(b->transform().parent(), before[b->gameObject()].parent) << b->gameObject()->name();
    }
    // What flew off stays in the level as loose copies.
    int loose = 0;
    for (engine::GameObject* go : engine::World::Current()->activeScene().roots())
        loose += go->name().find("(loose)") != std::string::npos ? 1 : 0;
    EXPECT_EQ(loose, static_cast<int>(parts));
}

// More monsters than places: the extra ones share the last place, with one warning.
TEST_F(Monsters, ExtraMonstersShareTheLastPlace) {
    StartToBoss();
    const int places = root()->PointRoot()->childCount();
    for (int i = 1; i <= places; ++i)
        ShowAndWait(1 + i % 5, static_cast<size_t>(i + 1));
    auto all = monsters();
    ASSERT_EQ(all.size(), static_cast<size_t>(places + 1));
    EXPECT_EQ(all.back()->CahcedIndex, places);
    EXPECT_EQ(all.back()->Target(), root()->PointRoot()->GetChild(places - 1));
    EXPECT_EQ(all[places - 1]->Target(), root()->PointRoot()->GetChild(places - 1));
    EXPECT_EQ(CountLogs("the extra monsters share the last place"), 1);
}

// The show-monster trigger: the group passing it shows monster number "name"; a number outside the
// level's six is logged with the trigger's name and nothing breaks; anything else entering does nothing.
TEST_F(Monsters, ShowMonsterTriggerShowsItsNumberAndRefusesOthers) {
    StartToBoss();
    engine::World& world = *engine::World::Current();
    engine::GameObject* group = &game()->NpcRoot->transform().gameObject();
    auto* groupCollider = group->AddComponent<engine::BoxCollider>();
    engine::GameObject* stranger = world.CreateObject("Stranger");
    auto* strangerCollider = stranger->AddComponent<engine::BoxCollider>();

    auto trigger = [&](const char* name) {
        engine::GameObject* go = world.CreateObject(name);
        return go->AddComponent<ZorSpace::ShowMonster>();
    };
    trigger("2")->OnTriggerEnter(*strangerCollider);
    Frames(3);
    EXPECT_EQ(monsters().size(), 1u);
    trigger("2")->OnTriggerEnter(*groupCollider);
    ASSERT_TRUE(RunUntil([this] { return monsters().size() == 2; }, 10));
    EXPECT_EQ(monsters()[1]->MonsterData()->TypeId(), 10002);
    trigger("7")->OnTriggerEnter(*groupCollider);
    EXPECT_EQ(CountLogs("error: Show-monster trigger '7': GetMonsterIDAt with invalid index '7'."), 1);
    trigger("Boss")->OnTriggerEnter(*groupCollider);
    EXPECT_EQ(CountLogs("warning: Show-monster trigger 'Boss': its name is not a monster number."), 1);
    Frames(3);
    EXPECT_EQ(monsters().size(), 2u);
}

// The end trigger wins the level for the group only, hides the gun, points the camera at the end and
// puts out the smoke; the monsters keep chasing.
TEST_F(Monsters, EndTriggerWinsTheLevelForTheGroupOnly) {
    StartToBoss();
    Seconds(3.5);  // the gun is shown
    ASSERT_TRUE(game()->GunEntity);
    engine::World& world = *engine::World::Current();
    engine::GameObject* group = &game()->NpcRoot->transform().gameObject();
    auto* groupCollider = group->AddComponent<engine::BoxCollider>();
    engine::GameObject* end = world.CreateObject("End");
    for (const char* child : {"Marker", "SmokeL", "SmokeR"})
        world.CreateObject(child)->transform().SetParent(&end->transform(), false);
    auto* component = end->AddComponent<ZorSpace::EndComponent>();
    Frames(1);
    component->OnTriggerEnter(
        *monsters()[0]->CachedBody()[0]->gameObject()->GetComponent<engine::Collider>());
    EXPECT_TRUE(Lines("result").empty());
    component->OnTriggerEnter(*groupCollider);
    auto results = Lines("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_FALSE(end->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_FALSE(end->transform().GetChild(2)->gameObject().activeSelf());
    EXPECT_TRUE(end->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(Lines("viewport").back()["name"], "EndView");
    EXPECT_FALSE(entities().HasEntity(game()->GunEntity->Id())) << "the gun is hidden";
    Seconds(1.0);
    EXPECT_FALSE(monsters().empty());
    EXPECT_FLOAT_EQ(root()->MoveSpeed, 0.5f);
}

// A level won at the end of the road stays won as it is when the last monster dies afterwards (the
// success form already shows): no second win in slow motion, the camera stays on the end, the crowd
// goes on boarding.
TEST_F(Monsters, TheLastKillAfterTheWinAtTheEndLeavesTheWinAsItIs) {
    StartToBoss();
    Seconds(3.5);
    engine::World& world = *engine::World::Current();
    auto* groupCollider = game()->NpcRoot->gameObject()->AddComponent<engine::BoxCollider>();
    engine::GameObject* end = world.CreateObject("End");
    for (const char* child : {"Marker", "SmokeL", "SmokeR"})
        world.CreateObject(child)->transform().SetParent(&end->transform(), false);
    auto* component = end->AddComponent<ZorSpace::EndComponent>();
    Frames(1);
    component->OnTriggerEnter(*groupCollider);
    Seconds(0.2);
    ASSERT_FALSE(monsters().empty());
    for (MonsterEntity* m : monsters())
        m->ChangeHp(-1000000);
    EXPECT_TRUE(monsters().empty());
    Seconds(3.0);
    auto results = Lines("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "no slow motion";
    EXPECT_EQ(Lines("viewport").back()["name"], "EndView");
    EXPECT_TRUE(runtime->framework().forms().HasUIForm("Assets/GameMain/UI/SuccessForm.json"));
    EXPECT_GE(CountLines([](const json& j) { return j["kind"] == "survivor" && j["op"] == "rescue"; }), 3);
}

/// Counts the monster parts that enter the trigger volume of its object.
class ContactCounter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.gameObject()->layer() == engine::Layers::NameToLayer("Monster"))
            ++contacts;
    }
    int contacts = 0;
};

// The boss's opening swing, from its birth point well behind the horde, reaches nobody; its swings from
// its own place reach the crowd: volumes where the survivors stand at the front and the back of the
// crowd (the group rides one unit ahead of the anchor) meet the monster's parts.
TEST_F(Monsters, TheFrontMonstersSwingReachesTheCrowd) {
    MonsterEntity* boss = StartToBoss();
    ASSERT_NE(boss, nullptr);
    engine::World& world = *engine::World::Current();
    engine::Transform& group = root()->transform();
    std::vector<ContactCounter*> counters;
    for (float z : {1.0f, -0.2f}) {
        engine::GameObject* volume = world.CreateObject("SurvivorVolume");
        volume->SetLayer(engine::Layers::NameToLayer("Npc"));
        volume->transform().SetParent(&group, false);
        volume->transform().SetLocalPosition({0.0f, 0.0f, z});
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetCenter({0.0f, 0.4f, 0.0f});
        box->SetSize({0.5f, 0.8f, 0.5f});
        counters.push_back(volume->AddComponent<ContactCounter>());
    }
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() == MonsterState::Attrack; }, 90));
    Frames(5);
    EXPECT_EQ(counters[0]->contacts + counters[1]->contacts, 0) << "nothing reaches before the swing";
    ASSERT_TRUE(RunUntil([&] { return boss->CurrentState() != MonsterState::Attrack; }, 90));
    EXPECT_EQ(counters[0]->contacts + counters[1]->contacts, 0) << "the opening swing falls short";
    ASSERT_TRUE(RunUntil([&] { return counters[1]->contacts > 0; }, 900)) << "the back of the crowd";
    // Later swings, from the monster's own place, reach the front of the crowd as well.
    ASSERT_TRUE(RunUntil([&] { return counters[0]->contacts > 0; }, 900));
}

// Nobody shoots: the front monsters' swings kill the survivors and the last death loses the level
// before the crowd reaches the end of the road.
TEST_F(Monsters, AnUnopposedHordeKillsTheCrowdAndTheLevelFails) {
    StartToBoss();
    ASSERT_TRUE(RunUntil([this] { return !Lines("result").empty(); }, 60 * 60));
    auto results = Lines("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], false);
    int deaths = CountLines([](const json& j) { return j["kind"] == "survivor" && j["op"] == "death"; });
    EXPECT_GE(deaths, 8) << "every survivor of the start and any picked up on the way";
    EXPECT_EQ(CountLines([](const json& j) { return j["kind"] == "viewport" && j["name"] == "EndView"; }), 0);
    EXPECT_EQ(CountLines([](const json& j) { return j["kind"] == "monster" && j["op"] == "death"; }), 0);
}

// Key G stuns every living monster for its stun time; key F sends every one into a dash whose attack
// kills every survivor.
TEST_F(Monsters, KeysGAndFStunAndDashEveryMonster) {
    RunScript(R"([{"t": 6.0, "key": "G"}, {"t": 7.0, "key": "F"}])");
    game()->StartGame();
    ASSERT_TRUE(RunUntil([this] { return !monsters().empty(); }, 400));
    root()->ShowMonster(1);
    ASSERT_TRUE(RunUntil([this] { return monsters().size() == 2; }, 30));
    ASSERT_TRUE(RunUntil([] { return engine::Time::unscaledTime >= 6.0 + 1.0 / 60; }, 400));
    for (MonsterEntity* m : monsters()) {
        EXPECT_EQ(m->CurrentState(), MonsterState::Vertigo);
        EXPECT_NEAR(m->m_VertigoTime, m->MonsterData()->PursuitTime2, 0.05f);
    }
    ASSERT_TRUE(RunUntil([] { return engine::Time::unscaledTime >= 7.0 + 1.0 / 60; }, 100));
    for (MonsterEntity* m : monsters()) {
        EXPECT_EQ(m->CurrentState(), MonsterState::Sprint);
        EXPECT_TRUE(m->PlugDeath());
    }
    // The attack that ends the dash kills every survivor: the level is lost.
    ASSERT_TRUE(RunUntil([this] { return !Lines("result").empty(); }, 200));
    EXPECT_EQ(Lines("result")[0]["success"], false);
}

// Key P kills every monster: the level is won in slow motion, then the success panel is asked for.
TEST_F(Monsters, KeyPKillsTheHordeAndWinsInSlowMotion) {
    RunScript(R"([{"t": 8.0, "key": "P"}])");
    Listen();
    game()->StartGame();
    Seconds(6.0);
    root()->ShowMonster(1);
    root()->ShowMonster(2);
    ASSERT_TRUE(RunUntil([this] { return monsters().size() == 3; }, 120));
    ASSERT_TRUE(RunUntil([this] { return monsters().empty(); }, 200));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.3f);
    EXPECT_FLOAT_EQ(root()->MoveSpeed, 0.0f);
    EXPECT_EQ(Lines("viewport").back()["name"], "SurviveView");
    EXPECT_TRUE(Lines("result").empty()) << "the result waits 0.5 s of game time";
    ASSERT_TRUE(RunUntil([this] { return !Lines("result").empty(); }, 200));
    EXPECT_EQ(Lines("result")[0]["success"], true);
    ASSERT_TRUE(RunUntil(
        [this] {
            return IndexOf([](const json& j) {
                       return j["kind"] == "event" && j["name"] == "GamenEndEvent";
                   }) >= 0;
        },
        200));
    EXPECT_EQ(CountLines([](const json& j) { return j["kind"] == "monster" && j["op"] == "death"; }), 3);
}

}  // namespace
}  // namespace app
