#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Spinner : Component {
    float speed = 0;
    std::string label;
    bool awoke = false;
    void Awake() override { awoke = true; }
};

class Content : public ::testing::Test {
protected:
    Content()
        : dir(fs::temp_directory_path() / ("rw_content_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    }
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "Prefabs");
        registry.Register<Spinner>("Spinner", [](Spinner& s, FieldReader& f) {
            s.speed = f.Float("speed", s.speed);
            s.label = f.String("label", s.label);
        });
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::string LoadError(const std::string& rel) {
        try {
            loader.LoadInto(rel, world.CreateScene("S"));
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
    ComponentRegistry registry;
    Engine engine;
    World& world = engine.world();
    std::unique_ptr<ContentRoot> root;
    ContentRoot& Root() {
        if (!root)
            root = std::make_unique<ContentRoot>(dir);
        return *root;
    }
    SceneLoader loader{Root(), registry};
};

TEST_F(Content, PathsStayInsideTheRoot) {
    const char* refused[] = {"/etc/passwd", "../secret.json", "a/../../b.json", "", "./../x"};
    for (const char* p : refused)
        EXPECT_THROW(Root().Resolve(p), ContentError) << p;
    EXPECT_EQ(Root().Resolve("a/./b/../c.json"), (Root().root() / "a/c.json").lexically_normal());
    EXPECT_EQ(Root().Resolve("Assets/GameMain/x.txt"), Root().root() / "Assets/GameMain/x.txt");
}

// Every read follows links to the real file and refuses what is not a file of ours of a sane size,
// naming the asset as the content names it, and never waits on a pipe or reads a device dry.
TEST_F(Content, OnlyRegularFilesInsideTheRootAreRead) {
    fs::create_directories(dir / "Scenes" / "folder.json");
    const std::string good = R"({"name": "Good", "roots": [{"name": "A"}]})";
    Write("Scenes/good.json", good);
    const fs::path outsideDir = dir.string() + "_outside";
    fs::create_directories(outsideDir);
    std::ofstream(outsideDir / "secret.json") << "{}";
    fs::create_symlink(outsideDir / "secret.json", dir / "Scenes/outside.json");
    fs::create_symlink("/etc/passwd", dir / "Scenes/passwd.json");
    fs::create_symlink("/dev/zero", dir / "Scenes/zero.json");
    fs::create_symlink("../Scenes/good.json", dir / "Scenes/alias.json");
    fs::create_symlink("loop2.json", dir / "Scenes/loop.json");
    fs::create_symlink("loop.json", dir / "Scenes/loop2.json");
    fs::create_symlink("gone.json", dir / "Scenes/dangling.json");
    fs::create_directory_symlink("..", dir / "Scenes/up");  // a folder loop the walk must not follow
    ASSERT_EQ(::mkfifo((dir / "Scenes/pipe.json").c_str(), 0600), 0);
    std::ofstream(dir / "Scenes/big.json").close();
    fs::resize_file(dir / "Scenes/big.json", ContentRoot::MaxBytes("big.json") + 1);

    struct Case {
        const char* file;
        const char* expect;  // empty: read
    } cases[] = {
        {"Scenes/good.json", ""},
        {"Scenes/alias.json", ""},
        {"Scenes/outside.json", "Scenes/outside.json: a link to a file outside the content root"},
        {"Scenes/passwd.json", "Scenes/passwd.json: a link to a file outside the content root"},
        {"Scenes/zero.json", "Scenes/zero.json: a link to a file outside the content root"},
        {"Scenes/pipe.json", "Scenes/pipe.json: a named pipe, not a file"},
        {"Scenes/loop.json", "Scenes/loop.json: a loop of links"},
        {"Scenes/dangling.json", "Scenes/dangling.json: a link to a file that is not there"},
        {"Scenes/big.json", "Scenes/big.json: 16777217 bytes, over the limit of 16 MiB"},
        {"Scenes/folder.json", "Scenes/folder.json: a folder, not a file"},
        {"Scenes/none.json", "Scenes/none.json: cannot open the file"},
        {"Scenes/up/Scenes/good.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error = LoadError(c.file);
        if (*c.expect) {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error;
            EXPECT_THROW(Root().ReadText(c.file), ContentError);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Root().ReadText(c.file), good);
        }
    }
    EXPECT_THROW(ReadRegularFile("/dev/zero", "zero", 1024), ContentError);

    // The validator's walk lists every name but the folder, and does not go round the folder loop.
    std::vector<std::string> listed = Root().List("Scenes", ".json");
    std::vector<std::string> expected = {"Scenes/alias.json",   "Scenes/big.json",    "Scenes/dangling.json",
                                         "Scenes/good.json",    "Scenes/loop.json",   "Scenes/loop2.json",
                                         "Scenes/outside.json", "Scenes/passwd.json", "Scenes/pipe.json",
                                         "Scenes/zero.json"};
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(Root().List("Nowhere", ".json").empty());
    fs::remove_all(outsideDir);
}

TEST_F(Content, SceneWithPrefabInstanceAndOverrides) {
    Write("Prefabs/Tower.json", R"({"name": "Tower", "layer": "Water",
        "components": [{"type": "Spinner", "speed": 1.5}],
        "children": [{"name": "Top", "position": [0, 3, 0], "components": [{"type": "Spinner", "label": "top"}]}]})");
    Write("Level.json", R"({"name": "Level", "roots": [
        {"name": "Ground", "scale": 2},
        {"prefab": "Prefabs/Tower.json", "name": "TowerA", "position": [5, 0, 0], "rotation": [0, 90, 0],
         "overrides": {"Top": {"active": false, "components": {"Spinner": {"label": "changed"}}}}},
        {"name": "Off", "active": false, "components": [{"type": "Spinner"}]}]})");
    Scene& scene = world.CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    ASSERT_EQ(scene.roots().size(), 3u);
    GameObject* tower = scene.roots()[1];
    EXPECT_EQ(tower->name(), "TowerA");
    EXPECT_EQ(tower->layer(), 4);
    EXPECT_FLOAT_EQ(tower->GetComponent<Spinner>()->speed, 1.5f);
    EXPECT_TRUE(tower->GetComponent<Spinner>()->awoke);
    GameObject& top = tower->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(top.activeSelf());
    EXPECT_EQ(top.GetComponent<Spinner>()->label, "changed");
    Vec3 p = top.transform().position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_EQ(scene.roots()[0]->transform().localScale(), Vec3(2));
    GameObject* off = scene.roots()[2];
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(off->GetComponent<Spinner>()->awoke);
    EXPECT_EQ(world.Find("(loading)"), nullptr);  // no staging objects left

    GameObject* second = loader.Instantiate("Prefabs/Tower.json", world);
    EXPECT_EQ(second->name(), "Tower");
    EXPECT_TRUE(second->activeSelf());
}

// Every fault names the file and the place, and nothing of the file is left in the world.
TEST_F(Content, BadFilesLoadNothing) {
    Write("Prefabs/Ok.json", R"({"name": "Ok"})");
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\"roots\": [\n  {\"name\": \"A\"},\n  {\"name\": }\n]}", "Bad.json:3:"},
        {R"({"roots": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})",
         "/roots/1/components/0: unknown component type 'Nope'"},
        {R"({"roots": [{"name": "A"}, {"components": [{"type": "Spinner", "speed": "fast"}]}]})",
         "/roots/1/components/0/speed: expected a number"},
        {R"({"roots": [{"name": "A"}, {"components": [{"type": "Spinner", "sped": 2}]}]})",
         "/roots/1/components/0/sped: unknown field"},
        {R"({"roots": [{"name": "A", "position": [1, 2]}]})",
         "/roots/0/position: expected an array of 3 numbers"},
        {R"({"roots": [{"name": "A"}, {"prefab": "Prefabs/Missing.json"}]})",
         "/roots/1/prefab: Prefabs/Missing.json: cannot open"},
        {R"({"roots": [{"name": "A"}, {"prefab": "../Ok.json"}]})", "climbs out"},
        {R"({"roots": [{"prefab": "Prefabs/Ok.json", "overrides": {"Nope": {"active": false}}}]})",
         "/roots/0/overrides/Nope: no child"},
        {R"({"roots": [{"name": "A", "layer": "NoSuchLayer"}]})", "/roots/0/layer: unknown layer"},
        {R"({"roots": {"name": "A"}})", "/roots: expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        loader.ClearCache();
        Write("Bad.json", c.text);
        size_t before = world.objectCount();
        std::string error = LoadError("Bad.json");
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_EQ(world.objectCount(), before);
    }
}

}  // namespace
}  // namespace engine
