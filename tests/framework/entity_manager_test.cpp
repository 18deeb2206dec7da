/*
 * Drives the entity manager frame by frame and checks what its entities and its events report.
 * TestEntity writes each hook call into the list behind g_hooks, and EntityListener writes each
 * event with the frame that delivered it. The fixture runs frame 1 itself, so a test's first
 * request is made after it, its entity is shown in frame 2 and its event is logged as "3 shown
 * ...". The two globals are shared by all entities, and the fixture sets and clears them around
 * the life of the framework.
 */
#include "framework/entity_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "fixture.h"
#include "framework/entity_events.h"
#include "framework/event_pool.h"

namespace framework {
namespace {

// Points at the running fixture's list. The manager creates the entities, so a test cannot hand
// them the list itself.
std::vector<std::string>* g_hooks = nullptr;
class TestEntity;
// Runs inside every TestEntity's OnShow when set.
std::function<void(TestEntity&)> g_onShow;

class TestEntity : public EntityLogic {
public:
    // An entry is the entity's id, a dot and the hook, such as "-1.OnInit". The id is read at the
    // time of the call, so a reused instance writes under its new id.
    void Note(const std::string& what) {
        if (g_hooks)
            g_hooks->push_back(std::to_string(Id()) + "." + what);
    }
    int inits = 0, shows = 0, updates = 0;
    UserDataPtr shownWith;

protected:
    void OnInit(const UserDataPtr& userData) override {
        EntityLogic::OnInit(userData);
        ++inits;
        Note("OnInit");
    }
    // g_onShow comes last, so the show is already counted and noted when the callback runs. The
    // callback may call back into the manager while that is still completing the frame's shows.
    void OnShow(const UserDataPtr& userData) override {
        EntityLogic::OnShow(userData);
        ++shows;
        shownWith = userData;
        Note("OnShow");
        if (g_onShow)
            g_onShow(*this);
    }
    void OnHide(bool isShutdown, const UserDataPtr& userData) override {
        Note("OnHide");
        EntityLogic::OnHide(isShutdown, userData);
    }
    // Expected as "-1.OnRecycle", so the entity must still have its id when it goes back to the
    // pool.
    void OnRecycle() override { Note("OnRecycle"); }
    void OnUpdate(float elapse, float real) override {
        EntityLogic::OnUpdate(elapse, real);
        ++updates;
    }
    // Names the transform the child was hung on as well, which is how a test sees that the mount
    // was found: "-1.OnAttached -2 at Mount".
    void OnAttached(EntityLogic& child, engine::Transform& t, const UserDataPtr& u) override {
        EntityLogic::OnAttached(child, t, u);
        Note("OnAttached " + std::to_string(child.Id()) + " at " + t.gameObject().name());
    }
    void OnDetached(EntityLogic& child, const UserDataPtr& u) override {
        EntityLogic::OnDetached(child, u);
        Note("OnDetached " + std::to_string(child.Id()));
    }
    void OnAttachTo(EntityLogic& parent, engine::Transform& t, const UserDataPtr& u) override {
        EntityLogic::OnAttachTo(parent, t, u);
        Note("OnAttachTo " + std::to_string(parent.Id()));
    }
    void OnDetachFrom(EntityLogic& parent, const UserDataPtr& u) override {
        EntityLogic::OnDetachFrom(parent, u);
        Note("OnDetachFrom " + std::to_string(parent.Id()));
    }
};

// Adds nothing but a type of its own, so that one pooled object can be asked for with a different
// logic. It counts and notes like its base.
class OtherEntity final : public TestEntity {};

struct Record : UserData {
    int typeId = 0;
};

// Each entry opens with the frame of delivery, which lets one comparison of the log check timing,
// order and content together.
struct EntityListener {
    std::vector<std::string> log;
    std::vector<engine::Ref<EntityLogic>> shown;
    UserDataPtr lastUserData;
    void OnShown(EventSender, const GameEventArgs& e) {
        // The casts in these handlers are unchecked. They hold because the fixture subscribes each
        // handler under the id of the very event it casts to.
        auto& x = static_cast<const ShowEntitySuccessEventArgs&>(e);
        log.push_back(fmt::format("{} shown {} {}", engine::Time::frameCount, x.EntityId, x.LogicTypeName));
        shown.push_back(x.Entity);
        lastUserData = x.UserData;
    }
    void OnFailed(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const ShowEntityFailureEventArgs&>(e);
        log.push_back(fmt::format("{} failed {}: {}", engine::Time::frameCount, x.EntityId, x.ErrorMessage));
    }
    void OnHidden(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const HideEntityCompleteEventArgs&>(e);
        log.push_back(
            fmt::format("{} hidden {} {}", engine::Time::frameCount, x.EntityId, x.EntityGroupName));
    }
};

class EntityManagerTest : public testing_support::FrameworkTest {
protected:
    EntityManagerTest() {
        g_hooks = &hooks;
        EntityLogicRegistry::Instance().Register<TestEntity>("TestEntity");
        EntityLogicRegistry::Instance().Register<OtherEntity>("OtherEntity");
        // Box has a child, Mount, for the attach test. Bad is valid JSON with an unknown component
        // type, and Unreadable breaks off in the middle, so the two fail at different stages of
        // loading.
        WriteContent("Entities/Box.json",
                     R"({"name": "Box", "children": [{"name": "Mount", "position": [0, 2, 0]}]})");
        WriteContent("Entities/Bad.json", R"({"name": "Bad", "components": [{"type": "NoSuchComponent"}]})");
        WriteContent("Entities/Unreadable.json", R"({"name": "Cut off", "children": [)");
        Make();
        // The third argument, 2, is the number of instances the group's pool keeps once they are
        // no longer in use.
        entities().AddEntityGroup("Npc", 60.0f, 2, 60.0f, 0);
        auto& ev = fw->events();
        ev.Subscribe(ShowEntitySuccessEventArgs::EventId(), &listener, &EntityListener::OnShown);
        ev.Subscribe(ShowEntityFailureEventArgs::EventId(), &listener, &EntityListener::OnFailed);
        ev.Subscribe(HideEntityCompleteEventArgs::EventId(), &listener, &EntityListener::OnHidden);
        // This is frame 1, which the frame numbers expected in the tests count on.
        Frame();
    }
    // fw belongs to the base class and would otherwise outlive hooks and listener. Resetting it
    // here lets hooks that run during shutdown still write to a living list, and g_hooks is
    // cleared only after that. g_onShow goes first, because a test's callback captures the fixture
    // and must not run during shutdown.
    ~EntityManagerTest() override {
        g_onShow = nullptr;
        fw.reset();
        g_hooks = nullptr;
    }
    EntityManager& entities() { return fw->entities(); }
    // Gives null for an entity whose logic is not a TestEntity.
    TestEntity* Get(int id) { return dynamic_cast<TestEntity*>(entities().GetEntity(id)); }

    std::vector<std::string> hooks;
    EntityListener listener;
};

TEST_F(EntityManagerTest, AShowCompletesOnALaterFrameThenItsEventArrives) {
    auto record = std::make_shared<Record>();
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80, record);
    EXPECT_TRUE(entities().IsLoadingEntity(-1));
    EXPECT_FALSE(entities().HasEntity(-1));
    EXPECT_TRUE(hooks.empty()) << "nothing happens in the frame of the request";
    Frame();  // frame 2: the asset loads, the entity is made and shown
    EXPECT_EQ(hooks, (std::vector<std::string>{"-1.OnInit", "-1.OnShow"}));
    EXPECT_TRUE(entities().HasEntity(-1));
    EXPECT_TRUE(listener.log.empty());
    Frame();  // frame 3: the event pool delivers the success event
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 shown -1 TestEntity"}));
    // The object given with the request must come back in the event and also reach OnShow.
    EXPECT_EQ(listener.lastUserData, record);

    TestEntity* e = Get(-1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(listener.shown[0].Get(), e);
    EXPECT_EQ(e->shownWith, record);
    EXPECT_TRUE(e->Available());
    EXPECT_TRUE(e->Visible());
    EXPECT_EQ(e->EntityAssetName(), "Entities/Box.json");
    EXPECT_EQ(e->Group()->Name(), "Npc");
    EXPECT_EQ(e->gameObject()->scene(), &engine.world().persistentScene());
    EXPECT_EQ(e->transform().parent(), &entities().GetEntityGroup("Npc")->Root()->transform());
    EXPECT_EQ(e->updates, 2) << "OnUpdate runs every frame while shown, from the frame of the show";
    EXPECT_EQ(entities().GetEntityGroup("Npc")->EntityCount(), 1);
}

TEST_F(EntityManagerTest, APooledInstanceIsReusedWithoutASecondOnInit) {
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80);
    Frame();
    engine::GameObject* first = Get(-1)->gameObject();
    // Hiding takes effect within the call, unlike showing, which waits for a frame.
    entities().HideEntity(-1);
    EXPECT_FALSE(entities().HasEntity(-1));
    EXPECT_FALSE(first->activeSelf()) << "a hidden instance waits inactive in the pool";
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Npc", 80);
    // Frame 3 delivers both events of -1 and shows -2. Frame 4 delivers the event of -2.
    Frame();
    Frame();
    TestEntity* second = Get(-2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject(), first);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(second->shows, 2);
    // There is no "-2.OnInit": the object and its logic come from the pool, and only OnShow runs
    // again.
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"-1.OnInit", "-1.OnShow", "-1.OnHide", "-1.OnRecycle", "-2.OnShow"}));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 shown -1 TestEntity", "3 hidden -1 Npc",
                                                      "4 shown -2 TestEntity"}));

    // Another logic type on the same pooled instance gets its own OnInit.
    entities().HideEntity(-2);
    // The asset and the group are the same, so the pool hands out the same object, but its logic
    // has to be replaced.
    entities().ShowEntity(-3, "OtherEntity", "Entities/Box.json", "Npc", 80);
    Frame();
    auto* other = dynamic_cast<OtherEntity*>(entities().GetEntity(-3));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->gameObject(), first);
    EXPECT_EQ(other->inits, 1);
    // The old logic is looked for only after another frame. OtherEntity derives from TestEntity,
    // so the lookup by the base type could find either, and must find the new one.
    Frame();
    EXPECT_EQ(first->GetComponent<TestEntity>(), other) << "the old logic is gone";
}

TEST_F(EntityManagerTest, InstancesBeyondTheGroupCapacityAreDestroyedWhenHidden) {
    // All three are requested before a frame runs, so no instance is free for reuse and the pool
    // has to grow to 3.
    for (int id = -1; id >= -3; --id)
        entities().ShowEntity(id, "TestEntity", "Entities/Box.json", "Npc", 80);
    Frame();
    ASSERT_EQ(entities().EntityCount(), 3);
    engine::Ref<engine::GameObject> third(Get(-3)->gameObject());
    auto& pool = entities().GetEntityGroup("Npc")->Pool();
    EXPECT_EQ(pool.Count(), 3) << "in use, so kept beyond the capacity of 2";
    entities().HideAllLoadedEntities();
    EXPECT_EQ(entities().EntityCount(), 0);
    EXPECT_EQ(pool.Count(), 2);
    // The pool forgets the surplus instance at once, but its object is checked only after a
    // further frame. The two that are kept stay as children of the group's root while they wait,
    // so the child count is 2.
    Frame();
    int alive = 0;
    for (auto* root : {entities().GetEntityGroup("Npc")->Root()})
        alive = root->transform().childCount();
    EXPECT_EQ(alive, 2) << "the released instance's object is destroyed";
}

TEST_F(EntityManagerTest, HidingLoadingEntitiesDropsThemSilently) {
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80);
    Frame();
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Npc", 80);
    entities().ShowEntity(-3, "TestEntity", "Entities/Box.json", "Npc", 90);
    EXPECT_EQ(entities().LoadingEntityCount(), 2);
    // HideEntity works on an entity that is still loading too. One request is dropped by id here,
    // the other by the call for all.
    entities().HideEntity(-2);
    EXPECT_FALSE(entities().IsLoadingEntity(-2));
    entities().HideAllLoadingEntities();
    // Enough frames for a dropped request to show up late. The log then holds neither a shown, a
    // failed nor a hidden entry for -2 and -3.
    Frames(3);
    EXPECT_EQ(entities().LoadingEntityCount(), 0);
    EXPECT_FALSE(entities().HasEntity(-3));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 shown -1 TestEntity"}));
    EXPECT_TRUE(entities().HasEntity(-1));
}

TEST_F(EntityManagerTest, AttachReparentsAndHidingAParentHidesItsChildrenFirst) {
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80);
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Npc", 80);
    entities().ShowEntity(-3, "TestEntity", "Entities/Box.json", "Npc", 80);
    Frame();
    Get(-1)->transform().SetPosition({10, 0, 0});
    Get(-2)->transform().SetPosition({1, 1, 1});
    hooks.clear();
    ASSERT_TRUE(entities().AttachEntity(-2, -1, "Mount"));
    engine::Transform* mount = Get(-1)->transform().Find("Mount");
    EXPECT_EQ(Get(-2)->transform().parent(), mount);
    EXPECT_NEAR(Get(-2)->transform().position().x, 1.0f, 1e-5f) << "the world pose is kept";
    EXPECT_EQ(entities().GetParentEntity(-2), Get(-1));
    EXPECT_EQ(entities().GetChildEntities(-1), std::vector<EntityLogic*>{Get(-2)});
    EXPECT_EQ(hooks, (std::vector<std::string>{"-2.OnAttachTo -1", "-1.OnAttached -2 at Mount"}));
    // The child stayed at x = 1 under a parent at x = 10, an offset of -9, so moving the parent to
    // 20 takes the child to 11.
    Get(-1)->transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(Get(-2)->transform().position().x, 11.0f, 1e-5f) << "the child follows its parent";

    // -2 already hangs under -1, so this would close a loop. The next call attaches an entity to
    // itself, and the last one names a transform of the child, which is not part of the parent.
    EXPECT_FALSE(entities().AttachEntity(-1, -2)) << "a cycle is refused";
    EXPECT_FALSE(entities().AttachEntity(-1, -1));
    EXPECT_FALSE(entities().AttachEntity(-3, -1, &Get(-3)->transform())) << "a transform outside the parent";

    hooks.clear();
    ASSERT_TRUE(entities().DetachEntity(-2));
    EXPECT_EQ(Get(-2)->transform().parent(), &entities().GetEntityGroup("Npc")->Root()->transform());
    EXPECT_EQ(hooks, (std::vector<std::string>{"-2.OnDetachFrom -1", "-1.OnDetached -2"}));

    // Builds a chain, -3 under -2 under -1, this time without naming a mount.
    ASSERT_TRUE(entities().AttachEntity(-2, -1));
    ASSERT_TRUE(entities().AttachEntity(-3, -2));
    hooks.clear();
    entities().HideEntity(-1);
    // The deepest child goes first. Each child is detached, hidden and recycled before its
    // parent's own OnHide, so no entity is put in the pool with another still hanging on it.
    EXPECT_EQ(hooks, (std::vector<std::string>{"-3.OnDetachFrom -2", "-2.OnDetached -3", "-3.OnHide",
                                               "-3.OnRecycle", "-2.OnDetachFrom -1", "-1.OnDetached -2",
                                               "-2.OnHide", "-2.OnRecycle", "-1.OnHide", "-1.OnRecycle"}));
    EXPECT_EQ(entities().EntityCount(), 0);
}

TEST_F(EntityManagerTest, FaultsComeBackAsShowFailureEvents) {
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80);
    Frame();  // frame 2
    // The first three requests can be refused without loading anything, so their events arrive in
    // frame 3. The other three are found out only when the asset loads in frame 3, so theirs
    // arrive in frame 4. The first one reuses a shown id, and the entity that has it stays.
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 80);
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Nowhere", 80);
    entities().ShowEntity(-3, "Unregistered", "Entities/Box.json", "Npc", 80);
    entities().ShowEntity(-4, "TestEntity", "Entities/Missing.json", "Npc", 80);
    entities().ShowEntity(-5, "TestEntity", "Entities/Bad.json", "Npc", 80);
    entities().ShowEntity(-6, "TestEntity", "Entities/Unreadable.json", "Npc", 80);
    Frames(2);
    // The reader's own words name where a file that is not JSON breaks off; not that it is missing.
    ASSERT_EQ(listener.log.size(), 7u) << testing::PrintToString(listener.log);
    // Taken off the list because the end of its text is the JSON reader's and is not fixed here.
    const std::string unreadable = listener.log.back();
    listener.log.pop_back();
    EXPECT_EQ(listener.log, (std::vector<std::string>{
                                "3 shown -1 TestEntity", "3 failed -1: Entity id '-1' is already shown.",
                                "3 failed -2: Entity group 'Nowhere' does not exist.",
                                "3 failed -3: Entity logic type 'Unregistered' is not registered.",
                                "4 failed -4: Asset 'Entities/Missing.json' does not exist.",
                                "4 failed -5: Entities/Bad.json: /components/0: unknown component type "
                                "'NoSuchComponent'"}))
        << testing::PrintToString(listener.log);
    EXPECT_EQ(unreadable.rfind("4 failed -6: Entities/Unreadable.json:1:", 0), 0u) << unreadable;
    EXPECT_FALSE(entities().HasEntity(-4));
    EXPECT_FALSE(entities().IsLoadingEntity(-5));
    EXPECT_EQ(entities().EntityCount(), 1);
}

TEST_F(EntityManagerTest, ATemplateLogicTypeNeedsNoName) {
    // The event still carries the name under which the fixture registered the type.
    entities().ShowEntity<TestEntity>(-7, "Entities/Box.json", "Npc", 0);
    Frames(2);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 shown -7 TestEntity"}));
}

TEST_F(EntityManagerTest, DueShowsCompleteByPriorityThenInRequestOrder) {
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 10);
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Npc", 90);
    entities().ShowEntity(-3, "TestEntity", "Entities/Box.json", "Npc", 50);
    entities().ShowEntity(-4, "TestEntity", "Entities/Box.json", "Npc", 90);
    Frame();
    // The two requests at 90 come first, -2 before -4 as they were made, then 50, then 10.
    EXPECT_EQ(hooks, (std::vector<std::string>{"-2.OnInit", "-2.OnShow", "-4.OnInit", "-4.OnShow",
                                               "-3.OnInit", "-3.OnShow", "-1.OnInit", "-1.OnShow"}));
}

// Hooks that run while the frame's shows complete may drop shows due in the same frame.
TEST_F(EntityManagerTest, AHookHidingALoadingEntityDueInTheSameFrameDropsIt) {
    // The highest priority makes -1 complete first, while -2 and -3 are due in the same frame but
    // not yet shown.
    entities().ShowEntity(-1, "TestEntity", "Entities/Box.json", "Npc", 90);
    entities().ShowEntity(-2, "TestEntity", "Entities/Box.json", "Npc", 50);
    entities().ShowEntity(-3, "TestEntity", "Entities/Box.json", "Npc", 40);
    g_onShow = [this](TestEntity& e) {
        // The callback runs for every show, so without this test the later show of -3 would hide
        // and request entities again.
        if (e.Id() != -1)
            return;
        entities().HideEntity(-2);
        entities().HideEntity(-3);
        entities().ShowEntity(-3, "TestEntity", "Entities/Box.json", "Npc", 40);  // the freed record again
    };
    Frame();
    // -3 was due in this frame, but its new request counts as made now and has to wait for the
    // next one. The old entry must not complete it early.
    EXPECT_EQ(hooks, (std::vector<std::string>{"-1.OnInit", "-1.OnShow"}));
    EXPECT_FALSE(entities().IsLoadingEntity(-2));
    EXPECT_TRUE(entities().IsLoadingEntity(-3));
    EXPECT_EQ(entities().LoadingEntityCount(), 1);
    // The first of these frames shows -3 and the second delivers its event, logged as frame 4.
    Frames(2);
    EXPECT_FALSE(entities().HasEntity(-2));
    EXPECT_TRUE(entities().HasEntity(-3));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"3 shown -1 TestEntity", "4 shown -3 TestEntity"}));
}

}  // namespace
}  // namespace framework
