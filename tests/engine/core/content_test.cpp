/*
 * Tests how JSON content becomes live objects: path and file checks in ContentRoot, parsing
 * limits, field reading, and scenes and prefabs built by SceneLoader. A fixture gives each test
 * its own folder, registry and world; a test writes JSON files there, loads them and inspects the
 * resulting objects or the text of the ContentError. Small component types record what they saw in
 * Awake, which exposes the order of loading: objects in place, references set, then Awake. Other
 * tests clone loaded trees or count reads to show what instances share. The loader caches files,
 * so a test that rewrites one calls ClearCache before loading it again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/component_record.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/json_limits.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "support/test_files_and_logs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Carries plain values to be read from content, and a flag that shows whether Awake has run.
struct Spinner : Component {
    float speed = 0;
    std::string label;
    bool awoke = false;
    void Awake() override { awoke = true; }
};

// Looks an object up by name in its Awake, as a game driver looks for the camera.
struct Seeker : Component {
    // Read from content before Awake, which then stores two separate answers: whether the object
    // was there, and whether its Spinner had already woken. The second stays false when the object
    // is missing or has no Spinner.
    std::string target;
    bool found = false;
    bool targetAwake = false;
    void Awake() override {
        GameObject* go = world().Find(target);
        found = go != nullptr;
        targetAwake = go && go->GetComponent<Spinner>() && go->GetComponent<Spinner>()->awoke;
    }
};

// Names other objects through reference fields; records what they held when it woke.
struct Linker : Component {
    Ref<GameObject> item;
    Ref<Spinner> spinner;
    std::vector<Ref<GameObject>> markers;
    // A plain pointer where the other members are Refs: it is filled through a callback, to show
    // that a reference can be stored in a form of the component's choosing.
    Transform* pivot = nullptr;
    bool itemSetAtAwake = false;
    void Awake() override { itemSetAtAwake = static_cast<bool>(item); }
};

// Reacts to trigger contacts, through a base class or with an override it keeps to itself.
struct Sensor : Component {
    void OnTriggerEnter(Collider&) override {}
};
// Declares nothing itself, so its only reaction to triggers is the one it inherits.
struct NamedSensor : Sensor {};
// Declared with `class`, so the override is private and cannot be named from outside the type.
class HiddenSensor : public Component {
    void OnTriggerEnter(Collider&) override {}
};

TEST(ComponentRegistry, KnowsWhichTypesReactToTriggers) {
    ComponentRegistry registry;
    registry.Register<Spinner>("Spinner");
    registry.Register<Sensor>("Sensor");
    registry.Register<NamedSensor>("NamedSensor");
    registry.Register<HiddenSensor>("HiddenSensor");
    EXPECT_FALSE(registry.ReceivesTriggers(Spinner{}));
    EXPECT_TRUE(registry.ReceivesTriggers(Sensor{}));
    EXPECT_TRUE(registry.ReceivesTriggers(NamedSensor{})) << "an override in a base counts";
    EXPECT_TRUE(registry.ReceivesTriggers(HiddenSensor{})) << "a private override counts";
    EXPECT_FALSE(registry.ReceivesTriggers(Linker{})) << "an unregistered type reacts to nothing known";
}

// A JSON array of `count` zeros.
std::string ManyZeros(std::size_t count) {
    // The first zero is written before the loop, so count must be at least 1: 3 gives "[0,0,0]".
    std::string list = "[0";
    for (std::size_t i = 1; i < count; ++i)
        list += ",0";
    return list + "]";
}

TEST(JsonLimits, DeepOrHugeTextIsRefusedBeforeItCanExhaustTheStackOrMemory) {
    // The outer object, the array and the object inside it make 3. The brackets in the strings are
    // skipped, also after the escaped backslash and escaped quote in "c", which do not end that
    // string.
    EXPECT_EQ(JsonNestingDepth(R"({"a": [1, {"b": "[[[{{{"}], "c": "\\\"[["})"), 3) << "strings do not nest";
    EXPECT_EQ(JsonNestingDepth(std::string(1000, '['), 128), 129) << "counting stops past the limit";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"deep", std::string(200, '[') + std::string(200, ']'), "x.json: nested deeper than 128 levels"},
        {"many values", ManyZeros(kMaxJsonValues), "x.json: more than 1048576 values"},
        {"huge number", "[1e999]", "x.json:1:"},
    };
    // Each text is just too much in one way: 200 levels against 128, kMaxJsonValues zeros plus the
    // array that holds them, which is one value over, and a number too large for a double.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseJsonText(c.text, "x.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Exactly at the limit is still accepted, here for depth and below for the number of values.
    EXPECT_NO_THROW(ParseJsonText(std::string(128, '[') + std::string(128, ']'), "x.json"));
    EXPECT_NO_THROW(ParseJsonText(ManyZeros(kMaxJsonValues - 1), "x.json")) << "the array counts as one";
}

// A content folder, a registry with the three test components, and a world to load into. The order
// of the members matters: `loader` is initialised through Root(), which needs `dir` and `root` to
// be constructed already, and `world` refers into `engine`.
class Content : public ::testing::Test {
protected:
    // The process id and the test's name give each test its own folder. The path is set here and
    // not in SetUp, because the initialiser of `loader` makes the content root from it.
    Content()
        : dir(fs::temp_directory_path() / ("rw_content_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    }
    void SetUp() override {
        // Clears what an earlier run that broke off may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir / "Prefabs");
        // Each read passes the member's present value as the default, so a field that the content
        // leaves out keeps it.
        registry.Register<Spinner>("Spinner", [](Spinner& s, FieldReader& f) {
            s.speed = f.Float("speed", s.speed);
            s.label = f.String("label", s.label);
        });
        registry.Register<Seeker>("Seeker",
                                  [](Seeker& s, FieldReader& f) { s.target = f.String("target", ""); });
        // Covers the ways to read a reference: into a Ref to an object, into a Ref to a component
        // found on the named object, into a list, and through a callback that is given the object
        // or null.
        registry.Register<Linker>("Linker", [](Linker& l, FieldReader& f) {
            f.Reference("item", l.item);
            f.Reference("spinner", l.spinner);
            f.References("markers", l.markers);
            f.Reference("pivot", [&l](GameObject* go) { l.pivot = go ? &go->transform() : nullptr; });
        });
    }
    void TearDown() override { fs::remove_all(dir); }
    // Creates the file but not its folder, so anything other than the root and Prefabs has to be
    // made by the test first. The stream is a temporary, so the text is flushed and closed when
    // the statement ends.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Loads into a new scene and returns the fault's text, or an empty string when the load
    // succeeds. Only ContentError is caught; any other exception fails the test.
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
    // Made on first use, which happens while the fixture is being constructed, before SetUp has
    // created the folder. Later calls return the same object, so tests and loader share one root.
    ContentRoot& Root() {
        if (!root)
            root = std::make_unique<ContentRoot>(dir);
        return *root;
    }
    // Built before SetUp registers the component types, so it has to see registrations made in
    // `registry` after its own construction.
    SceneLoader loader{Root(), registry};
};

TEST_F(Content, PathsStayInsideTheRoot) {
    const char* refused[] = {"/etc/passwd", "../secret.json",   "a/../../b.json", "",
                             "./../x",      "a//..//../b.json", "x/../..",        "a/b/../../../"};
    // A path is refused if it is absolute, empty or leaves the root at some step: "a/../../b.json"
    // goes down one folder and up two.
    for (const char* p : refused)
        EXPECT_THROW(Root().Resolve(p), ContentError) << p;
    // Going up is fine while it stays inside: "a/./b/../c.json" enters b, leaves it again and ends
    // as "a/c.json".
    EXPECT_EQ(Root().Resolve("a/./b/../c.json"), (Root().root() / "a/c.json").lexically_normal());
    EXPECT_EQ(Root().Resolve("a//b/..//c.json"), (Root().root() / "a/c.json").lexically_normal());
    // A closing slash survives the normalising.
    EXPECT_EQ(Root().Resolve("a/b/../"), (Root().root() / "a/").lexically_normal());
    EXPECT_EQ(Root().Resolve("Assets/GameMain/x.txt"), Root().root() / "Assets/GameMain/x.txt");
    // Whatever the shape, the text is the root and the path normalised, under a root written with or
    // without a closing slash, or the top folder itself.
    const char* shapes[] = {"x.json", "a/b/c.json", "a/./b", "a//b", "a/b/", ".hidden/x", "a/.../b", "a\\b"};
    for (const ContentRoot& r : {ContentRoot(dir), ContentRoot(dir.string() + "/"), ContentRoot("/")}) {
        for (const char* p : shapes) {
            SCOPED_TRACE(r.root().string() + " + " + p);
            // The native text is compared because comparing two path objects goes by their
            // elements and would treat "a//b" and "a/b" as equal.
            EXPECT_EQ(r.Resolve(p).native(), (r.root() / p).lexically_normal().native());
        }
    }
    // Media files may be bigger than text; the kind goes by the file name's last extension.
    struct Size {
        const char* file;
        std::uintmax_t bytes;
    } sizes[] = {{"a/b.json", 16u << 20}, {"a/b.PNG", 64u << 20},   {"a.png/b", 16u << 20},
                 {"a/.png", 16u << 20},   {"x.tar.ogg", 64u << 20}, {"a/..", 16u << 20},
                 {"b.", 16u << 20}};
    // 16u << 20 is 16777216 bytes and 64u << 20 is 67108864. Case is ignored, so ".PNG" gets the
    // larger size; an extension on a folder, as in "a.png/b", does not count, and a name that is
    // only ".png" has no extension.
    for (const Size& c : sizes)
        EXPECT_EQ(ContentRoot::MaxBytes(c.file), c.bytes) << c.file;
}

// Every read follows links to the real file and refuses what is not a file of ours of a sane size,
// naming the asset as the content names it, and never waits on a pipe or reads a device dry.
TEST_F(Content, OnlyRegularFilesInsideTheRootAreRead) {
    // Makes Scenes on the way, and in it a folder whose name looks like that of a scene file.
    fs::create_directories(dir / "Scenes" / "folder.json");
    const std::string good = R"({"name": "Good", "roots": [{"name": "A"}]})";
    Write("Scenes/good.json", good);
    // A neighbour whose path begins with the root's own text, so a plain comparison of prefixes
    // would take it for a folder inside the root.
    const fs::path outsideDir = dir.string() + "_outside";
    fs::create_directories(outsideDir);
    std::ofstream(outsideDir / "secret.json") << "{}";
    fs::create_symlink(outsideDir / "secret.json", dir / "Scenes/outside.json");
    fs::create_symlink("/etc/passwd", dir / "Scenes/passwd.json");
    fs::create_symlink("/dev/zero", dir / "Scenes/zero.json");
    // A relative link is followed from the folder it lies in, so this one leads from Scenes back
    // to good.json, inside the root.
    fs::create_symlink("../Scenes/good.json", dir / "Scenes/alias.json");
    fs::create_symlink("loop2.json", dir / "Scenes/loop.json");
    fs::create_symlink("loop.json", dir / "Scenes/loop2.json");
    fs::create_symlink("gone.json", dir / "Scenes/dangling.json");
    fs::create_directory_symlink("..", dir / "Scenes/up");  // a folder loop the walk must not follow
    // Opening a pipe for reading normally waits for a writer, and none comes here; a reader that
    // opened it before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo((dir / "Scenes/pipe.json").c_str(), 0600), 0);
    // The empty file has to exist before it can be resized. Growing it to one byte over the limit,
    // 16777217, needs no content to be written.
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
    // A refused file must fail both through the loader and through ReadText. A readable one must
    // load and also give back the exact text, whether reached by its own name, by a link to it or
    // through a linked folder.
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
    // The same refusal when the reading function is called directly, without a content root.
    EXPECT_THROW(ReadRegularFile("/dev/zero", "zero", 1024), ContentError);

    // The validator's walk lists every name but the folder, and does not go round the folder loop.
    std::vector<std::string> listed = Root().List("Scenes", ".json");
    // Sorted by name, and listed whether or not the file could be read: links that lead nowhere,
    // the pipe and the oversized file are all there. Nothing below "up" appears.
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
    // The second root is an instance with its own name and pose, and its override reaches the
    // prefab's child by name to change both the active flag and one field of a component.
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
    // The instance gives no layer, so the prefab's "Water" stands, which is layer 4.
    EXPECT_EQ(tower->layer(), 4);
    EXPECT_FLOAT_EQ(tower->GetComponent<Spinner>()->speed, 1.5f);
    EXPECT_TRUE(tower->GetComponent<Spinner>()->awoke);
    GameObject& top = tower->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(top.activeSelf());
    EXPECT_EQ(top.GetComponent<Spinner>()->label, "changed");
    Vec3 p = top.transform().position();
    // The tower stands at (5, 0, 0) and is turned about y, which leaves the child's offset (0, 3,
    // 0) unchanged, so the top is at x 5 and y 3.
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // A single number scales all three axes.
    EXPECT_EQ(scene.roots()[0]->transform().localScale(), Vec3(2));
    GameObject* off = scene.roots()[2];
    EXPECT_FALSE(off->activeSelf());
    // An object loaded inactive has its component, but the component has not woken.
    EXPECT_FALSE(off->GetComponent<Spinner>()->awoke);
    EXPECT_EQ(world.Find("(loading)"), nullptr);  // no staging objects left

    GameObject* second = loader.Instantiate("Prefabs/Tower.json", world);
    // A new instance has the prefab's own name, so what the scene set on its instance did not
    // reach the cached prefab.
    EXPECT_EQ(second->name(), "Tower");
    EXPECT_TRUE(second->activeSelf());
}

// Every object of a scene is in place, with its own active flag, before the first Awake runs: an
// Awake finds an active object that comes later in the file, and never an inactive one.
TEST_F(Content, AwakeFindsLaterObjectsOfTheSameLoad) {
    // The target sits two levels below the component that looks for it, and the component is on
    // the prefab's root, whose Awake comes first.
    Write("Prefabs/Rig.json", R"({"name": "Rig", "components": [{"type": "Seeker", "target": "Lens"}],
        "children": [{"name": "Arm", "children": [{"name": "Lens", "components": [{"type": "Spinner"}]}]}]})");
    Write("Start.json", R"({"roots": [
        {"name": "Game", "components": [{"type": "Seeker", "target": "CameraRender"}]},
        {"name": "Hidden", "components": [{"type": "Seeker", "target": "Off"}]},
        {"name": "CameraRender", "components": [{"type": "Spinner"}]},
        {"name": "Off", "active": false},
        {"prefab": "Prefabs/Rig.json"}]})");
    Scene& scene = world.CreateScene("Start");
    loader.LoadInto("Start.json", scene);
    Seeker* game = scene.roots()[0]->GetComponent<Seeker>();
    EXPECT_TRUE(game->found) << "a later sibling is in place at the first Awake";
    // Game is listed before CameraRender, so its Awake finds the object while that object's
    // Spinner has not woken yet.
    EXPECT_FALSE(game->targetAwake) << "Awake still runs in file order";
    EXPECT_FALSE(scene.roots()[1]->GetComponent<Seeker>()->found) << "inactive objects stay hidden";
    EXPECT_FALSE(scene.roots()[3]->activeSelf());
    EXPECT_TRUE(scene.roots()[4]->GetComponent<Seeker>()->found);

    GameObject* rig = loader.Instantiate("Prefabs/Rig.json", world);
    EXPECT_TRUE(rig->GetComponent<Seeker>()->found) << "a prefab's children are in place at its root's Awake";
}

TEST_F(Content, ReferenceFieldsResolveBeforeAwake) {
    // Paths in a prefab start below its root: "Track/Marker" leaves out "Bar", and "." is the root
    // itself. Paths in a scene start with the name of a root object, as in "Ui/Bar/Track".
    Write("Prefabs/Bar.json", R"({"name": "Bar",
        "components": [{"type": "Linker", "item": "Track/Marker", "spinner": "Track/Marker", "markers": [".", "Track"]}],
        "children": [{"name": "Track", "children": [{"name": "Marker", "components": [{"type": "Spinner"}]}]}]})");
    Write("Level.json", R"({"roots": [
        {"name": "Driver", "components": [{"type": "Linker", "item": "Ui/Bar/Track", "markers": ["Later", ""], "pivot": "Ui"}]},
        {"name": "Ui", "children": [{"prefab": "Prefabs/Bar.json",
            "overrides": {"": {"components": {"Linker": {"item": "Later"}}}}}]},
        {"name": "Later"}]})");
    Scene& scene = world.CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    Linker* driver = scene.roots()[0]->GetComponent<Linker>();
    // The flag was taken during Awake, so it proves the reference was set by then and not merely
    // after the load.
    EXPECT_TRUE(driver->itemSetAtAwake);
    ASSERT_TRUE(driver->item);
    EXPECT_EQ(driver->item->name(), "Track");
    ASSERT_EQ(driver->markers.size(), 2u);
    // Driver names an object that comes after it in the file, so references can only be resolved
    // once the whole scene has been built.
    EXPECT_EQ(driver->markers[0].Get(), scene.roots()[2]);
    EXPECT_FALSE(driver->markers[1]) << "an empty path is no object";
    EXPECT_EQ(driver->pivot, &scene.roots()[1]->transform()) << "a reference kept in any form";

    GameObject* bar = &scene.roots()[1]->transform().GetChild(0)->gameObject();
    Linker* inPrefab = bar->GetComponent<Linker>();
    EXPECT_EQ(inPrefab->item.Get(), scene.roots()[2]) << "a scene's override names objects of the scene";
    ASSERT_TRUE(inPrefab->spinner);
    EXPECT_EQ(inPrefab->spinner->gameObject()->name(), "Marker");
    ASSERT_EQ(inPrefab->markers.size(), 2u);
    EXPECT_EQ(inPrefab->markers[0].Get(), bar) << "\".\" is the prefab's root";
    EXPECT_EQ(inPrefab->markers[1]->name(), "Track");

    GameObject* second = loader.Instantiate("Prefabs/Bar.json", world);
    ASSERT_TRUE(second->GetComponent<Linker>()->item);
    // The item is Marker, its parent is Track and the parent of that is the root, which must be
    // this instance and not the one in the scene.
    EXPECT_EQ(second->GetComponent<Linker>()->item->transform().parent()->parent(), &second->transform())
        << "each instance names its own objects";
}

// Not registered by any test, so a registry has no way to name it or make another one.
struct CodeOnly : Component {};

// A copy has the template's objects, flags, poses and component fields; references inside the
// template name the copy's own objects; and the copy lives on its own.
TEST_F(Content, CloneCopiesATemplateTree) {
    // The template is inactive, so its components have not woken. Its Linker points once inside
    // the template, at the child Label, and once outside it, at Pool.
    Write("Ui.json", R"({"roots": [
        {"name": "Pool"},
        {"name": "Number", "active": false, "position": [1, 2, 3], "layer": 5, "tag": "Floating",
         "components": [{"type": "Spinner", "speed": 2.5, "label": "a"},
                        {"type": "Linker", "item": "Number/Label", "markers": ["Pool"]}],
         "children": [{"name": "Label", "components": [{"type": "Spinner", "label": "x"}]},
                      {"name": "Shadow", "active": false}]}]})");
    Scene& scene = world.CreateScene("Ui");
    loader.LoadInto("Ui.json", scene);
    GameObject* pool = scene.roots()[0];
    GameObject* number = scene.roots()[1];
    // Changed in code after loading, so the copy can only have this state by taking it from the
    // live component.
    number->GetComponent<Spinner>()->SetEnabled(false);

    GameObject* copy = world.Clone(*number, &pool->transform());
    // The checks that follow compare the copy with the template part by part: place in the tree,
    // name, tag, layer, flags, pose, children and component fields.
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, number);
    EXPECT_EQ(copy->transform().parent(), &pool->transform());
    EXPECT_EQ(copy->scene(), &scene);
    EXPECT_EQ(copy->name(), "Number");
    EXPECT_EQ(copy->tag(), "Floating");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    ASSERT_EQ(copy->transform().childCount(), 2);
    GameObject& label = copy->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FALSE(copy->transform().GetChild(1)->gameObject().activeSelf());
    Spinner* spinner = copy->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_NE(spinner, number->GetComponent<Spinner>());
    EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
    EXPECT_EQ(spinner->label, "a");
    EXPECT_FALSE(spinner->enabled());
    EXPECT_FALSE(spinner->awoke) << "an inactive copy does not wake";
    EXPECT_EQ(label.GetComponent<Spinner>()->label, "x");
    Linker* link = copy->GetComponent<Linker>();
    EXPECT_EQ(link->item.Get(), &label) << "a reference inside the template names the copy's object";
    ASSERT_EQ(link->markers.size(), 1u);
    EXPECT_EQ(link->markers[0].Get(), pool) << "a reference outside the template keeps its object";

    // Activating the copy wakes its components, children included, and leaves the template's
    // asleep.
    copy->SetActive(true);
    EXPECT_TRUE(label.GetComponent<Spinner>()->awoke);
    EXPECT_FALSE(number->transform().GetChild(0)->gameObject().GetComponent<Spinner>()->awoke);
    // Moving the copy must not move the template, so the two cannot share a transform.
    copy->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(number->transform().localPosition(), Vec3(1, 2, 3));

    // A copy of the copy still names its own objects; copies survive their template.
    GameObject* again = world.Clone(*copy);
    // Without a parent argument the copy becomes a root, although the object it was copied from
    // has a parent.
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_EQ(again->transform().position(), copy->transform().position());
    EXPECT_EQ(again->GetComponent<Linker>()->item.Get(), &again->transform().GetChild(0)->gameObject());
    // The object copied here is active, so the new copy wakes as part of Clone; this flag
    // therefore shows the state of the reference at that moment.
    EXPECT_TRUE(again->GetComponent<Linker>()->itemSetAtAwake)
        << "references are set before the copy's Awake";
    // The Ref would test false if the copy went away together with its template.
    Ref<GameObject> copyRef(copy);
    world.DestroyImmediate(number);
    EXPECT_TRUE(copyRef);
    EXPECT_FLOAT_EQ(copy->GetComponent<Spinner>()->speed, 2.5f);
}

// Instances of one prefab share what their components were made from: an override on one instance, or
// a file read again after the cache is cleared, must not reach the copies of another.
TEST_F(Content, CopiesOfPrefabInstancesKeepTheirOwnInstanceFields) {
    // One prefab and two instances: one taken as it is, and one changed by a scene that also adds
    // a second Spinner of its own.
    Write("Prefabs/Tower.json",
          R"({"name": "Tower", "components": [{"type": "Spinner", "label": "plain"}]})");
    Write("Level.json", R"({"roots": [{"prefab": "Prefabs/Tower.json", "name": "Changed",
        "components": [{"type": "Spinner", "label": "own"}],
        "overrides": {"": {"components": {"Spinner": {"label": "changed"}}}}}]})");
    // Made first, so the prefab's data is already cached when the scene puts its override on
    // another instance.
    GameObject* plain = loader.Instantiate("Prefabs/Tower.json", world);
    Scene& scene = world.CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    GameObject* changed = scene.roots()[0];
    EXPECT_EQ(world.Clone(*plain)->GetComponent<Spinner>()->label, "plain");
    EXPECT_EQ(world.Clone(*changed)->GetComponent<Spinner>()->label, "changed");
    // A new instance after the override still has the prefab's label, so the override was not
    // written into the shared data.
    EXPECT_EQ(world.Clone(*loader.Instantiate("Prefabs/Tower.json", world))->GetComponent<Spinner>()->label,
              "plain");

    Write("Prefabs/Tower.json", R"({"name": "Tower", "components": [{"type": "Spinner", "label": "new"}]})");
    loader.ClearCache();
    GameObject* fresh = loader.Instantiate("Prefabs/Tower.json", world);
    EXPECT_EQ(world.Clone(*fresh)->GetComponent<Spinner>()->label, "new");
    // The older instance still copies as "plain" after its file was rewritten and the cache
    // cleared, so it keeps hold of the data it was made from.
    EXPECT_EQ(world.Clone(*plain)->GetComponent<Spinner>()->label, "plain");
    // The scene's own component beside the prefab's keeps the scene's document, not the prefab's.
    std::vector<std::string> labels;
    // GetComponent returns a single component, so all of them are walked to see both Spinners and
    // their order: the prefab's first, then the scene's.
    for (const auto& c : world.Clone(*changed)->components()) {
        if (auto* s = dynamic_cast<Spinner*>(c.get()))
            labels.push_back(s->label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"changed", "own"}));
}

// A copied type is read once per content object: later instances are copies of that first read, with
// their own overrides on top. A read that names objects is read each time, and a fault fails each time.
TEST_F(Content, CopiedTypesAreReadOncePerContentObject) {
    // Captured by reference in the two readers below, so they count how often the content is
    // really parsed into a component.
    int reads = 0, linkerReads = 0;
    registry.RegisterCopied<Spinner>("Copied", [&reads](Spinner& s, FieldReader& f) {
        ++reads;
        s.speed = f.Float("speed", s.speed);
        s.label = f.String("label", s.label);
    });
    registry.RegisterCopied<Linker>("CopiedLinker", [&linkerReads](Linker& l, FieldReader& f) {
        ++linkerReads;
        f.Reference("item", l.item);
    });
    // Two components of type Copied, on different objects with different fields, and one
    // CopiedLinker that names the prefab's root.
    Write("Prefabs/Rig.json", R"({"name": "Rig", "components": [{"type": "Copied", "speed": 2, "label": "a"}],
        "children": [{"name": "Arm", "components": [{"type": "Copied", "label": "b"},
                                                    {"type": "CopiedLinker", "item": "."}]}]})");
    std::vector<GameObject*> rigs;
    for (int i = 0; i < 3; ++i)
        rigs.push_back(loader.Instantiate("Prefabs/Rig.json", world));
    // Two Copied components are read once each however many rigs are made. The linker names an
    // object that differs from rig to rig, so it is read in all three.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(linkerReads, 3);
    for (GameObject* rig : rigs) {
        const Spinner* top = rig->GetComponent<Spinner>();
        GameObject& arm = rig->transform().GetChild(0)->gameObject();
        EXPECT_EQ(top->speed, 2.0f);
        EXPECT_EQ(top->label, "a");
        EXPECT_TRUE(top->awoke);
        // The Arm's component gives no speed and keeps the default 0; the 2 on the rig's root must
        // not leak into it.
        EXPECT_EQ(arm.GetComponent<Spinner>()->speed, 0.0f);
        EXPECT_EQ(arm.GetComponent<Spinner>()->label, "b");
        // Each rig's reference leads to that rig, not to the first one.
        EXPECT_EQ(arm.GetComponent<Linker>()->item.Get(), rig);
        // The record holds the name from the content, "Copied", and not the name of the C++ type.
        EXPECT_EQ(top->record()->type, "Copied");
    }

    Write("Level.json", R"({"roots": [{"prefab": "Prefabs/Rig.json",
        "overrides": {"": {"components": {"Copied": {"label": "changed"}}}}}]})");
    Scene& scene = world.CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    EXPECT_EQ(scene.roots()[0]->GetComponent<Spinner>()->label, "changed");
    // The override changes only the label; the speed still comes from the prefab.
    EXPECT_EQ(scene.roots()[0]->GetComponent<Spinner>()->speed, 2.0f);
    EXPECT_EQ(loader.Instantiate("Prefabs/Rig.json", world)->GetComponent<Spinner>()->label, "a");
    EXPECT_EQ(reads, 3);  // the override's own read

    Write("Prefabs/Rig.json", R"({"name": "Rig", "components": [{"type": "Copied", "speed": 5}]})");
    loader.ClearCache();
    EXPECT_EQ(loader.Instantiate("Prefabs/Rig.json", world)->GetComponent<Spinner>()->speed, 5.0f);
    // The rewritten prefab has a single Copied component, so the cleared cache costs one more
    // read.
    EXPECT_EQ(reads, 4);

    Write("Prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "Copied", "sped": 5}]})");
    // A misspelt field throws the second time as well, so the failed first read leaves nothing
    // behind that later instances would accept.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(loader.Instantiate("Prefabs/Bad.json", world), ContentError);
}

// A tree as text: each object's name, tag, layer, local pose, active flag and Spinner labels.
std::string Describe(const GameObject& go) {
    const Transform& t = go.transform();
    std::string out = go.name() + "|" + go.tag() + "|" + std::to_string(go.layer()) + "|";
    // The rotation is written as the point it takes (1, 2, 3) to, so a quaternion and its
    // negative, which are the same rotation, give the same text.
    for (const Vec3& v : {t.localPosition(), t.localRotation() * Vec3(1, 2, 3), t.localScale()})
        out += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "|";
    out += go.activeSelf() ? "on" : "off";
    for (const auto& c : go.components()) {
        // Other component types are passed over, so two trees that differ only in those read the
        // same.
        if (auto* s = dynamic_cast<const Spinner*>(c.get()))
            out += " [" + s->label + "]";
    }
    out += " (";
    // Children are described by the same function and each is followed by ";", so the text also
    // shows their order and nesting.
    for (int i = 0; i < t.childCount(); ++i)
        out += Describe(t.GetChild(i)->gameObject()) + ";";
    return out + ")";
}

// A prefab's later instances are built from what its first build read: they must come out the same,
// while what lies outside the file (layer names, a warning, a file changed after the cache is cleared)
// is taken as it is at each build.
TEST_F(Content, LaterInstancesOfAPrefabComeOutAsTheFirst) {
    Write("Prefabs/Leaf.json", R"({"name": "Leaf", "tag": "Green", "scale": [1, 2, 3],
        "components": [{"type": "Spinner", "label": "leaf"}]})");
    // Mixes the cases that building from remembered data could get wrong: null fields, a scale
    // given as one number, an inactive child, a nested prefab with and without changes, and a
    // child without a name.
    Write("Prefabs/Bush.json", R"({"name": "Bush", "layer": "Water", "tag": null,
        "position": [1, 2, 3], "rotation": [10, 20, 30], "scale": 0.5,
        "components": [{"type": "Spinner", "label": "bush"}],
        "children": [
            {"name": "Off", "active": false, "position": null},
            {"prefab": "Prefabs/Leaf.json", "name": "LeafA", "position": [0, 1, 0], "layer": 4,
             "overrides": {"": {"components": {"Spinner": {"label": "changed"}}}}},
            {"prefab": "Prefabs/Leaf.json"},
            {"components": [{"type": "Spinner"}]}]})");
    const std::string first = Describe(*loader.Instantiate("Prefabs/Bush.json", world));
    // "Water" is layer 4 at this point, and a tag of null reads as if it were absent, giving
    // "Untagged".
    EXPECT_EQ(first.rfind("Bush|Untagged|4|1.000000,2.000000,3.000000|", 0), 0u) << first;
    EXPECT_NE(first.find("|0.500000,0.500000,0.500000|on [bush]"), std::string::npos) << first;
    // The nested instance keeps the leaf's own tag, while its name, position and layer come from
    // the bush.
    EXPECT_NE(first.find("LeafA|Green|4|0.000000,1.000000,0.000000|"), std::string::npos) << first;
    EXPECT_NE(first.find("[changed]"), std::string::npos) << first;
    EXPECT_NE(first.find("Off|Untagged|0|0.000000,0.000000,0.000000|"), std::string::npos) << first;
    // A node without a name is called "GameObject".
    EXPECT_NE(first.find("GameObject|Untagged|0|"), std::string::npos) << first;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Describe(*loader.Instantiate("Prefabs/Bush.json", world)), first);
    Write("Level.json", R"({"roots": [{"prefab": "Prefabs/Bush.json"}]})");
    Scene& scene = world.CreateScene("Level");
    loader.LoadInto("Level.json", scene);
    // The same prefab used inside a scene must give the same tree as when it is instantiated
    // alone.
    EXPECT_EQ(Describe(*scene.roots()[0]), first);

    // Layer names are looked up at each build.
    Layers::SetName(4, "Pond");
    // "Water" now belongs to layer 7 instead of 4. The prefab is still cached, so the new number
    // shows that the name, not its number, is what is remembered.
    Layers::SetName(7, "Water");
    EXPECT_EQ(Describe(*loader.Instantiate("Prefabs/Bush.json", world)).rfind("Bush|Untagged|7|", 0), 0u);
    // After this no layer is called "Water", so the next build has to fail although the earlier
    // ones worked.
    Layers::SetName(7, "Lake");
    try {
        loader.Instantiate("Prefabs/Bush.json", world);
        ADD_FAILURE() << "built with an unknown layer";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "Prefabs/Bush.json: /layer: unknown layer 'Water'");
    }
    // Layer names are shared by the whole program, so they are put back for the other tests.
    Layers::Reset();

    // A warning is given at every build.
    Write("Prefabs/Flat.json", R"({"name": "Flat", "children": [{"name": "Sheet", "scale": [1, 0, 1]}]})");
    {
        // Confined to its block so that only the two builds below are counted.
        testing_support::LogCapture log;
        for (int i = 0; i < 2; ++i)
            loader.Instantiate("Prefabs/Flat.json", world);
        EXPECT_EQ(log.Count("Prefabs/Flat.json: /children/0/scale: 'Sheet' has a scale of 0 or below"), 2)
            << log.All();
    }

    // A changed file is read anew once the cache is cleared.
    Write("Prefabs/Leaf.json", R"({"name": "Twig", "position": [7, 0, 0]})");
    // The file is written first and the cache cleared second, so the next load reads the new text.
    loader.ClearCache();
    const std::string fresh = Describe(*loader.Instantiate("Prefabs/Leaf.json", world));
    EXPECT_EQ(fresh.rfind("Twig|Untagged|0|7.000000,0.000000,0.000000|", 0), 0u) << fresh;
}

TEST_F(Content, CloneReportsComponentsItCannotCopy) {
    testing_support::LogCapture log;
    // The object below is made by no loader, so the type goes into the shared registry rather than
    // the fixture's.
    ComponentRegistry::Instance().Register<Spinner>("Spinner");
    GameObject* go = world.CreateObject("Made");
    go->AddComponent<CodeOnly>();
    // A value set only in code, with no content behind it. The copy therefore comes out with the
    // type's default speed, 0, and a warning says so.
    go->AddComponent<Spinner>()->speed = 4;
    GameObject* copy = world.Clone(*go);
    // The unregistered component is missing from the copy, but the copy is still made and the
    // remaining component is on it.
    EXPECT_EQ(copy->GetComponent<CodeOnly>(), nullptr);
    EXPECT_TRUE(log.Contains("error: Copy of 'Made': the component")) << log.All();
    EXPECT_TRUE(log.Contains("is left out: its type is not registered")) << log.All();
    ASSERT_NE(copy->GetComponent<Spinner>(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<Spinner>()->speed, 0.0f) << "made in code: the type's defaults";
    EXPECT_TRUE(log.Contains("warning: Copy of 'Made': the component 'Spinner' was made in code"))
        << log.All();
}

// Every fault names the file and the place, and nothing of the file is left in the world.
TEST_F(Content, ContentNumbersMustBeFiniteAndInRange) {
    // Has no fields: its reader drops what it reads, as only the checks made while reading matter
    // here.
    struct Painter : Component {};
    registry.Register<Painter>("Painter", [](Painter&, FieldReader& f) {
        f.Color("colour", Vec4(1.0f));
        f.Floats("weights");
        f.Vector3s("points");
        f.Int("count", 0);
    });
    // Wraps the given fields in a scene with a single root called A, so every expected path starts
    // with /roots/0.
    auto node = [](const std::string& fields) { return R"({"roots": [{"name": "A", )" + fields + "}]}"; };
    auto painter = [&](const std::string& fields) {
        // Puts the fields on the first component of that root, which adds /components/0 to the
        // path.
        return node(R"("components": [{"type": "Painter", )" + fields + "}]");
    };
    struct Case {
        std::string text;
        const char* expect;
    };
    // 1e300 fits a double but not a float, and so does 1e39, as a float ends near 3.4e38.
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits, and -2147483649 is one below the
    // smallest int. 1e999 is too large even for a double, so the parser itself refuses it and
    // gives line and column instead of a path.
    const Case cases[] = {
        {node(R"("position": [0, 1e300, 0])"),
         "Bad.json: /roots/0/position/1: the number 1e+300 is too large"},
        {node(R"("rotation": [1e39, 0, 0])"), "/roots/0/rotation/0: the number"},
        {node(R"("scale": 1e300)"), "/roots/0/scale: the number"},
        {node(R"("scale": [1, 1, -1e300])"), "/roots/0/scale/2: the number"},
        {painter(R"("colour": [1, 1e300, 0])"), "/roots/0/components/0/colour/1: the number"},
        {painter(R"("weights": [1, 2, 1e300])"), "/roots/0/components/0/weights/2: the number"},
        {painter(R"("points": [[0, 0, 0], [0, 1e300, 0]])"), "/roots/0/components/0/points/1/1: the number"},
        {painter(R"("count": 4294967296)"),
         "/roots/0/components/0/count: the integer 4294967296 is out of range"},
        {painter(R"("count": -2147483649)"), "/count: the integer -2147483649 is out of range"},
        {node(R"("layer": 4294967296)"), "/roots/0/layer: expected a layer name or a number"},
        {node(R"("components": [{"type": "Spinner", "speed": 1e300}])"),
         "/roots/0/components/0/speed: the number"},
        {"{\"roots\": [\n  {\"name\": \"A\", \"position\": [0, 1e999, 0]}\n]}",
         "Bad.json:2:37: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases reuse one file name, so the text of the case before must not be served from
        // the cache.
        loader.ClearCache();
        Write("Bad.json", c.text);
        // Compared again after the failed load: an equal count shows that objects built before the
        // fault was met are gone.
        const size_t before = world.objectCount();
        const std::string error = LoadError("Bad.json");
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_EQ(world.objectCount(), before);
    }
}

// A fault deep inside a prefab names the prefab's file and the path within it.
TEST_F(Content, AFaultInAPrefabNamesThePrefabFile) {
    // The fault sits in the second component of a grandchild, so the path must count through both
    // levels of children and the list of components.
    Write("Prefabs/DeepFault.json",
          R"({"name": "P", "children": [{"name": "C", "children": [{"name": "D", "components": [
              {"type": "Spinner"}, {"type": "Spinner", "speed": "fast"}]}]}]})");
    Write("Bad.json", R"({"roots": [{"name": "A", "children": [{"prefab": "Prefabs/DeepFault.json"}]}]})");
    const size_t before = world.objectCount();
    // The whole message is compared, so nothing of the path in Bad.json may stand before the
    // prefab's own.
    EXPECT_EQ(LoadError("Bad.json"),
              "Prefabs/DeepFault.json: /children/0/children/0/components/1/speed: expected a number");
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(Content, OddButLoadableNodesAreWarnedAbout) {
    struct Case {
        const char* text;
        const char* warning;  // "" for none
    };
    // A zero on one axis is enough for the warning, and a negative scale gets it too. Small
    // positive values such as 0.5 do not, and a scene without roots is warned about as a whole.
    const Case cases[] = {
        {R"({"roots": [{"name": "Flat", "scale": [1, 0, 1]}]})",
         "Bad.json: /roots/0/scale: 'Flat' has a scale of 0 or below"},
        {R"({"roots": [{"name": "Mirror", "scale": -1}]})",
         "/roots/0/scale: 'Mirror' has a scale of 0 or below"},
        {R"({"roots": []})", "Bad.json: /roots: the scene has no roots"},
        {R"({"roots": [{"name": "Fine", "scale": [2, 0.5, 1]}]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made before the load and renewed for each case, so a warning from one case is not
        // counted in the next.
        testing_support::LogCapture log;
        loader.ClearCache();
        Write("Bad.json", c.text);
        // The load has to succeed: these are warnings and not faults.
        EXPECT_EQ(LoadError("Bad.json"), "");
        if (*c.warning)
            EXPECT_EQ(log.Count(c.warning), 1) << log.All();
        else
            EXPECT_EQ(log.Count("warning"), 0) << log.All();
    }
}

TEST_F(Content, BadFilesLoadNothing) {
    // A prefab that loads, so the case with an override for "Nope" can only fail because of the
    // missing child.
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
        {R"({"roots": [{"name": "A", "components": [{"type": "Linker", "item": "A/Nope"}]}]})",
         "/roots/0/components/0/item: no object 'A/Nope' in the scene"},
        {R"({"roots": [{"name": "A", "components": [{"type": "Linker", "spinner": "A"}]}]})",
         "/roots/0/components/0/spinner: 'A' has no component"},
        {R"({"roots": [{"name": "A", "components": [{"type": "Linker", "item": 3}]}]})",
         "/roots/0/components/0/item: expected the path of an object"},
        {R"({"roots": [{"name": "A", "components": [{"type": "Linker", "markers": ["A", "."]}]}]})",
         "/roots/0/components/0/markers/1: no object '.' in the scene"},
    };
    // Many of the texts begin with a good object "A" and go wrong after it, so the unchanged
    // object count shows that a half-built scene is taken down again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        loader.ClearCache();
        Write("Bad.json", c.text);
        size_t before = world.objectCount();
        std::string error = LoadError("Bad.json");
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // Bad.json is named even when the fault is in what it refers to, such as a prefab that is
        // not there.
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_EQ(world.objectCount(), before);
    }
}

// Unread fields are caught however many were read before (a few are noted in place, more beyond).
TEST(FieldReaderReads, AnUnreadFieldIsFoundAmongManyRead) {
    nlohmann::json object;
    // Starting at 100 keeps all names three digits long, so their sorted order is also their order
    // by number: f100 to f139.
    for (int i = 0; i < 40; ++i)
        object["f" + std::to_string(100 + i)] = i;
    // -1 leaves nothing unread. The others put the unread field at the start, in the middle and at
    // the end of the object.
    for (int unread : {-1, 0, 5, 16, 17, 39}) {
        FieldReader f(object, "x.json", "/c");
        for (int i = 0; i < 40; ++i) {
            if (i != unread)
                f.Int("f" + std::to_string(100 + i), 0);
        }
        // Field 7 is not among those left unread, so reading it again must neither raise a fault
        // nor make up for the field that was missed.
        f.Int("f107", 0);  // read twice
        if (unread < 0) {
            EXPECT_NO_THROW(f.Finish());
            continue;
        }
        try {
            f.Finish();
            ADD_FAILURE() << "field " << unread << " went unnoticed";
        } catch (const ContentError& e) {
            // For 16 the message must name f116, so the right field is reported and not just the
            // fact that one is missing.
            EXPECT_EQ(std::string(e.what()),
                      "x.json: /c/f" + std::to_string(100 + unread) + ": unknown field");
        }
    }
}

// A read after a Has gets the field it names, whichever field the Has looked at; a Has alone reads
// nothing (the field is still unknown to Finish).
TEST(FieldReaderReads, ReadsAfterHasGetTheirOwnField) {
    // "a" is the beginning of "ab", so a lookup that matched only part of a name would return the
    // wrong number. "n" is there but null.
    const nlohmann::json object = nlohmann::json::parse(R"({"a": 1, "b": 2, "n": null, "ab": 3})");
    FieldReader f(object, "x.json", "");
    EXPECT_TRUE(f.Has("a"));
    // Has was asked about "a" just before, so a reader that reused that lookup without checking
    // the name would give 1 here.
    EXPECT_EQ(f.Int("b", 0), 2);
    EXPECT_EQ(f.Int("ab", 0), 3);
    EXPECT_TRUE(f.Has(std::string("a")));
    EXPECT_EQ(f.Int("a", 0), 1);
    EXPECT_FALSE(f.Has("c"));
    // A field that is absent gives the default and is no fault.
    EXPECT_EQ(f.Int("c", 7), 7);
    EXPECT_TRUE(f.Has("n"));
    EXPECT_EQ(f.Float("n", 4.5f), 4.5f);  // null reads as absent
    // "n" gave its default above but still counts as read, so nothing is left over.
    EXPECT_NO_THROW(f.Finish());

    // A hint of where a member is serves only a read of that member.
    FieldReader h(object, "x.json", "");
    const auto a = object.find("a");
    h.Hint(a.key(), *a);
    // The hint points at "a", so reading "ab" must ignore it and find 3 by itself.
    EXPECT_EQ(h.Int("ab", 0), 3);
    h.Hint(a.key(), *a);
    EXPECT_EQ(h.Int("a", 0), 1);
    EXPECT_EQ(h.Int("b", 0), 2);

    FieldReader g(object, "x.json", "");
    // Reads every field but "n", which is then only asked about, so "n" has to be the one Finish
    // reports.
    for (const char* key : {"a", "ab", "b"})
        g.Int(key, 0);
    EXPECT_TRUE(g.Has("n"));
    try {
        g.Finish();
        ADD_FAILURE() << "a field only checked for went unnoticed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "x.json: /n: unknown field");
    }
}
// A reader names its file in messages however it was made (its own copy of the name or the caller's)
// and wherever it went: moved out of the function that made it, and in the readers of nested objects.
TEST(FieldReaderReads, MessagesNameTheFileAfterAMoveAndInNestedObjects) {
    const nlohmann::json object = nlohmann::json::parse(R"({"inner": {"v": "x"}, "v": "y"})");
    // Declared outside the function that makes the reader, so the borrowed name is still alive
    // when the messages are built.
    const std::string file = "x.json";
    // Passes a temporary string that is gone once the reader has been made, so the reader's own
    // copy has to supply the name.
    const auto own = [&] { return FieldReader(object, std::string(file), "/c"); };
    const auto borrowed = [&] { return FieldReader(object, FileName{file}, "/c"); };
    // The two lambdas have different types, and std::function gives them a common one so that they
    // can share a list.
    for (const auto& make : {std::function<FieldReader()>(own), std::function<FieldReader()>(borrowed)}) {
        FieldReader f = make();
        // From here on only the reader that was moved to is used. The nested reader is made from
        // it, so the file's name has to survive both steps.
        FieldReader moved(std::move(f));
        EXPECT_EQ(moved.file(), "x.json");
        FieldReader inner = moved.Child("inner");
        for (FieldReader* r : {&moved, &inner}) {
            try {
                r->Float("v", 0.0f);
                ADD_FAILURE() << "a string read as a number";
            } catch (const ContentError& e) {
                // Both objects hold a string under "v", so only the path tells the two messages
                // apart: /c/v for the outer reader and /c/inner/v for the nested one.
                EXPECT_EQ(std::string(e.what()), std::string("x.json: /c") + (r == &inner ? "/inner" : "") +
                                                     "/v: expected a number");
            }
        }
    }
}
}  // namespace
}  // namespace engine
