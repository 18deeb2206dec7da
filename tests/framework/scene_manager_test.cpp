/*
 * Checks loading and unloading of scenes over several frames. Requests return at once; the work is
 * done in later frames, and its results arrive as events that a listener writes down with the
 * frame in which it heard them. Comparing that log checks the order, the timing and the user data
 * handed through together. The other checks look at the engine's world, to see which scenes and
 * objects exist before and after.
 */
#include "framework/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "fixture.h"
#include "framework/event_pool.h"
#include "framework/scene_events.h"

namespace framework {
namespace {

struct SceneListener {
    std::vector<std::string> log;
    UserDataPtr expected;
    // Compares the pointers, so the very object given with the request has to come back. A
    // mismatch marks the entry, which makes an exact comparison of the log fail.
    void Note(std::string what, const UserDataPtr& userData) {
        if (userData != expected)
            what += " (other user data)";
        // The frame number is the one in which the event was heard, which is later than the one in
        // which it was fired.
        log.push_back(std::to_string(engine::Time::frameCount) + " " + what);
    }
    void OnSuccess(EventSender, const GameEventArgs& e) {
        // The cast holds because Subscribe() ties each handler to the id of the event class it
        // expects; the pairs there must stay matched.
        auto& x = static_cast<const LoadSceneSuccessEventArgs&>(e);
        Note("loaded " + x.SceneAssetName, x.UserData);
    }
    void OnFailure(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const LoadSceneFailureEventArgs&>(e);
        Note("failed " + x.ErrorMessage, x.UserData);
    }
    void OnUpdate(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const LoadSceneUpdateEventArgs&>(e);
        Note(fmt::format("progress {:.2f}", x.Progress), x.UserData);
    }
    void OnDependency(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const LoadSceneDependencyAssetEventArgs&>(e);
        Note(fmt::format("dependency {} {}/{}", x.DependencyAssetName, x.LoadedCount, x.TotalCount),
             x.UserData);
    }
    void OnUnloaded(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const UnloadSceneSuccessEventArgs&>(e);
        Note("unloaded " + x.SceneAssetName, x.UserData);
    }
    void OnUnloadFailed(EventSender, const GameEventArgs& e) {
        auto& x = static_cast<const UnloadSceneFailureEventArgs&>(e);
        Note("unload failed " + x.ErrorMessage, x.UserData);
    }
    // The pool is handed this listener's address, so the listener must stay in place while it is
    // subscribed.
    void Subscribe(EventPool& p) {
        p.Subscribe(LoadSceneSuccessEventArgs::EventId(), this, &SceneListener::OnSuccess);
        p.Subscribe(LoadSceneFailureEventArgs::EventId(), this, &SceneListener::OnFailure);
        p.Subscribe(LoadSceneUpdateEventArgs::EventId(), this, &SceneListener::OnUpdate);
        p.Subscribe(LoadSceneDependencyAssetEventArgs::EventId(), this, &SceneListener::OnDependency);
        p.Subscribe(UnloadSceneSuccessEventArgs::EventId(), this, &SceneListener::OnUnloaded);
        p.Subscribe(UnloadSceneFailureEventArgs::EventId(), this, &SceneListener::OnUnloadFailed);
    }
};

// Carries nothing: only the identity of the object matters to the listener.
struct Mode : UserData {};

class SceneManagerTest : public testing_support::FrameworkTest {
protected:
    SceneManagerTest() {
        WriteContent("Prefabs/Tree.json", R"({"name": "Tree"})");
        WriteContent("Prefabs/House.json",
                     R"({"name": "House", "children": [{"prefab": "Prefabs/Tree.json"}]})");
        // Tree is named three times, once inside House and twice here, but counts as one
        // dependency. With House that makes two, the total in the "1/2" and "2/2" entries.
        WriteContent("Scenes/Level1.json", R"({"name": "Level1", "roots": [
            {"name": "Road"},
            {"prefab": "Prefabs/House.json", "children": [{"prefab": "Prefabs/Tree.json"}]},
            {"name": "Group", "children": [{"prefab": "Prefabs/Tree.json", "name": "Second Tree"}]}]})");
        // The scene file itself is sound and the prefab it names is never written, so loading
        // fails only at the dependency.
        WriteContent("Scenes/Broken.json",
                     R"({"name": "Broken", "roots": [{"prefab": "Prefabs/Missing.json"}]})");
        Make();
        // The listener needs the event pool, so it is set up only after Make() has built the
        // framework.
        listener.expected = std::make_shared<Mode>();
        listener.Subscribe(fw->events());
    }
    SceneListener listener;
};

TEST_F(SceneManagerTest, LoadsOverSeveralFramesWithProgressThenSuccessThenUnloads) {
    Frame();  // frame 1
    fw->scenes().LoadScene("Scenes/Level1.json", 0, listener.expected);
    EXPECT_TRUE(fw->scenes().SceneIsLoading("Scenes/Level1.json"));
    // Runs frames 2 to 6. The work has four steps, one a frame: the scene file, House, Tree and
    // the finished scene. Each is heard a frame later, so the file read in frame 2 shows as 0.25
    // in frame 3 and the loaded scene is announced in frame 6.
    Frames(5);
    // Events are fired in one frame's loading stage and heard at the next frame's dispatch.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"3 progress 0.25", "4 dependency Prefabs/House.json 1/2",
                                        "4 progress 0.50", "5 dependency Prefabs/Tree.json 2/2",
                                        "5 progress 0.75", "6 loaded Scenes/Level1.json"}));
    EXPECT_TRUE(fw->scenes().SceneIsLoaded("Scenes/Level1.json"));
    EXPECT_EQ(fw->scenes().GetLoadedSceneAssetNames(), std::vector<std::string>{"Scenes/Level1.json"});
    engine::Scene* scene = fw->scenes().GetScene("Scenes/Level1.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Level1");
    EXPECT_EQ(scene->roots().size(), 3u);
    // The name given beside the prefab replaces the prefab's own name, Tree.
    EXPECT_NE(engine.world().Find("Second Tree"), nullptr);

    listener.log.clear();
    fw->scenes().UnloadScene("Scenes/Level1.json", listener.expected);
    EXPECT_TRUE(fw->scenes().SceneIsUnloading("Scenes/Level1.json"));
    Frames(4);
    // Asked for after frame 6 and heard in frame 9, so the unload too is spread over frames and
    // isn't done when UnloadScene() returns.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"9 unloaded Scenes/Level1.json"}));
    EXPECT_EQ(engine.world().Find("Road"), nullptr);
    EXPECT_TRUE(fw->scenes().GetLoadedSceneAssetNames().empty());
    EXPECT_EQ(engine.world().scenes().size(), 1u) << "only the persistent scene is left";

    // The same scene loads again after its unload.
    fw->scenes().LoadScene("Scenes/Level1.json", 0, listener.expected);
    Frames(6);
    EXPECT_TRUE(fw->scenes().SceneIsLoaded("Scenes/Level1.json"));
}

TEST_F(SceneManagerTest, FaultsComeBackAsFailureEvents) {
    Frame();
    fw->scenes().LoadScene("Scenes/Broken.json", 0, listener.expected);
    fw->scenes().LoadScene("Scenes/Nowhere.json", 0, listener.expected);
    fw->scenes().UnloadScene("Scenes/Level1.json", listener.expected);
    // The refused unload is heard first, though it was asked for last, since it needs no loading
    // work. The two loads then advance side by side: Broken reports progress for its own file and
    // Nowhere fails before Broken reaches its missing prefab.
    Frames(4);
    ASSERT_EQ(listener.log.size(), 4u) << testing::PrintToString(listener.log);
    EXPECT_NE(listener.log[0].find("unload failed Scene asset 'Scenes/Level1.json' is not loaded."),
              std::string::npos);
    EXPECT_NE(listener.log[1].find("progress"), std::string::npos);
    EXPECT_NE(listener.log[2].find("failed Scenes/Nowhere.json: cannot open the file"), std::string::npos);
    EXPECT_NE(listener.log[3].find("failed Prefabs/Missing.json"), std::string::npos) << listener.log[3];
    EXPECT_TRUE(fw->scenes().GetLoadedSceneAssetNames().empty());
    // A load that fails partway leaves no half-built scene in the world.
    EXPECT_EQ(engine.world().scenes().size(), 1u);

    listener.log.clear();
    fw->scenes().LoadScene("Scenes/Level1.json", 0, listener.expected);
    // The second request is refused with an event while the first goes on. Only the refusal is
    // heard in the next frame, because the first load's progress is fired during that frame and
    // delivered in the one after.
    fw->scenes().LoadScene("Scenes/Level1.json", 0, listener.expected);
    Frame();
    EXPECT_EQ(listener.log,
              std::vector<std::string>{std::to_string(engine::Time::frameCount) +
                                       " failed Scene asset 'Scenes/Level1.json' is being loaded."});
}

// What is made while a level plays belongs to it: the loaded level is the active scene, and the
// start scene is active again once the level has unloaded.
TEST_F(SceneManagerTest, ObjectsMadeDuringALevelGoWithIt) {
    engine::World& world = engine.world();
    engine::Scene& start = world.CreateScene("Start");
    // Made active before the load, so there is a scene other than the persistent one to return to
    // at the end.
    world.SetActiveScene(start);
    Frame();
    fw->scenes().LoadScene("Scenes/Level1.json", 0, listener.expected);
    Frames(5);
    ASSERT_TRUE(fw->scenes().SceneIsLoaded("Scenes/Level1.json"));
    engine::Scene* level = fw->scenes().GetScene("Scenes/Level1.json");
    EXPECT_EQ(&world.activeScene(), level);
    // The Ref turns empty when its object is destroyed, so it can still be tested after the
    // unload, where a plain pointer would dangle. Given no scene, the object goes into the active
    // one, here the level.
    engine::Ref<engine::GameObject> debris(world.CreateObject("Debris"));
    // Naming the persistent scene keeps this object out of the level, so it survives the unload.
    engine::GameObject* keeper = world.CreateObject("Keeper", &world.persistentScene());
    engine::GameObject* part = world.CreateObject("Part");
    part->transform().SetParent(&keeper->transform());
    // Without a parent, Part becomes a root of the active scene and doesn't stay in Keeper's
    // persistent one. If it stayed, parts broken off during play would pile up from level to
    // level.
    part->transform().SetParent(nullptr);  // breaks off a persistent entity
    engine::Ref<engine::GameObject> partRef(part);

    fw->scenes().UnloadScene("Scenes/Level1.json", listener.expected);
    Frames(4);
    EXPECT_FALSE(fw->scenes().SceneIsLoaded("Scenes/Level1.json"));
    EXPECT_FALSE(debris) << "made while the level played, gone with it";
    EXPECT_FALSE(partRef) << "taken to the root while the level played, gone with it";
    EXPECT_EQ(world.Find("Keeper"), keeper);
    // Unloading the active level hands that role back to the scene that had it before.
    EXPECT_EQ(&world.activeScene(), &start);
}

}  // namespace
}  // namespace framework
