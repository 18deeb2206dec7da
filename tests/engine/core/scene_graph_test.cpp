/*
 * Builds small trees of objects in an Engine's World, changes them and reads the results back
 * through the public calls: lookups by name, tag and component, parenting, world poses,
 * destruction and scene unloading. Each test gets its own Engine from the fixture and makes its
 * objects mostly through Make. Where the engine may answer from values it keeps, tests work the
 * answer out again plainly and compare, some over random steps with a fixed seed. Destroy and
 * UnloadScene take effect for lookups at once but free the objects only in engine.Frame, so a test
 * that checks a handle has gone empty runs a frame first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "recorder.h"

namespace engine {
namespace {

// Carries a number so that a test can tell which of several components of one type a lookup handed
// back.
struct Marker : Component {
    explicit Marker(int v = 0) : value(v) {}
    int value;
};

// A small type tree for the lookups: a base, two kinds of it, and an interface outside the component
// tree that one kind carries after Component (so its pointer differs from the component's).
struct Shape : Component {};
struct Square : Shape {};
struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};
// Named and Shape are separate bases, each with its own place inside the object, so a Round* has
// to be adjusted to point at one or the other. A lookup that handed back one raw address for both
// would fail the pointer comparisons in the tests below.
struct Round : Named, Shape {
    std::string Label() const override { return "round"; }
};

// googletest builds a new fixture for each TEST_F, so no object, scene or tag is carried from one
// test to the next.
class SceneGraph : public ::testing::Test {
protected:
    Engine engine;
    // A reference into engine, declared after it because members are initialised in the order they
    // are declared.
    World& world = engine.world();

    // Makes an object at the root of the given scene, or of the active scene when scene is null.
    // With a parent it ends in the parent's scene whatever scene was passed, since the move under
    // the parent comes last.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr, Scene* scene = nullptr) {
        GameObject* go = world.CreateObject(name, scene);
        // Passing false keeps the new object's local values, so its world pose follows from the
        // parent's instead of being held where it was made.
        if (parent)
            go->transform().SetParent(&parent->transform(), false);
        return go;
    }
};

// An object is passed over when its own flag is off and also when a parent's is. Among the matches
// left, the one in the earlier scene wins.
TEST_F(SceneGraph, FindTakesTheFirstActiveMatchAcrossScenes) {
    Scene& a = world.CreateScene("A");
    Scene& b = world.CreateScene("B");
    GameObject* hidden = Make("Target", nullptr, &a);
    hidden->SetActive(false);
    GameObject* parentOff = Make("Parent", nullptr, &a);
    // No scene is given here, so this Target starts in the active scene and comes to A only by
    // being moved under Parent.
    Make("Target", parentOff);
    parentOff->SetActive(false);
    GameObject* inB = Make("Target", nullptr, &b);
    // Both Targets in A are out, one by its own flag and one by its parent's, so the search goes
    // on to B.
    EXPECT_EQ(world.Find("Target"), inB);
    // A comes before B, so inB loses its place although nothing about it changed.
    hidden->SetActive(true);
    EXPECT_EQ(world.Find("Target"), hidden);
    EXPECT_EQ(world.Find("Nobody"), nullptr);

    inB->SetTag("MainCamera");
    EXPECT_EQ(world.FindWithTag("MainCamera"), inB);
    // The tag stays on the object; switching the object off is enough to hide it from the tag
    // lookup.
    inB->SetActive(false);
    EXPECT_EQ(world.FindWithTag("MainCamera"), nullptr);
}

// The order Find promises, walked plainly: loaded scenes in order, roots depth first, past inactive
// and dying objects and everything under them.
GameObject* WalkForName(World& world, std::string_view name) {
    // The lambda calls itself, so it is held in a std::function that it captures by reference.
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* go) -> GameObject* {
        // The object's own flag is enough here. The walk starts at the roots and turns back at the
        // first inactive object, so every ancestor of an object reached has already been seen
        // active.
        if (!go->activeSelf() || go->IsDestroying())
            return nullptr;
        // Tested before the children, so a parent beats a namesake below it.
        if (go->name() == name)
            return go;
        for (Transform* c : go->transform().children()) {
            if (GameObject* found = walk(&c->gameObject()))
                return found;
        }
        return nullptr;
    };
    for (auto& scene : world.scenes()) {
        // A scene on its way out may still be in the list, but its objects already count as gone.
        if (scene->unloading())
            continue;
        for (GameObject* root : scene->roots()) {
            if (GameObject* found = walk(root))
                return found;
        }
    }
    return nullptr;
}

// Makes 60 objects in three scenes, applies 40 random steps and after each one compares Find with
// the plain walk for all four names. A shortcut inside Find that misses a rename, a move or a
// removal shows up in the round that caused it.
TEST_F(SceneGraph, FindMeetsNamesakesInWalkOrderThroughRenamesMovesAndDestruction) {
    Scene& a = world.CreateScene("A");
    Scene& b = world.CreateScene("B");
    Scene* scenes[] = {&a, &b, &world.persistentScene()};
    // The fixed seed brings a failing round back on the next run of the same build.
    std::mt19937 random(7);
    // Gives an index from 0 to n - 1, so n must not be zero.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Few names, so most have namesakes; "Crowd" has more than Find places one by one.
    const char* names[] = {"Arm", "Leg", "Head", "Crowd"};
    std::vector<GameObject*> objects;
    for (int i = 0; i < 60; ++i) {
        // About one in four becomes a root and the rest hang under an earlier object. The empty
        // test has to come first, because pick(0) would divide by zero.
        GameObject* parent = objects.empty() || pick(4) == 0 ? nullptr : objects[pick(objects.size())];
        // Every third object is a Crowd, so i = 0, 3, ... 57 makes 20 of them, and the other 40
        // share three names. The random scene matters for roots only, as a child goes to its
        // parent's scene.
        objects.push_back(Make(i % 3 == 0 ? "Crowd" : names[pick(3)], parent, scenes[pick(3)]));
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        GameObject* go = objects[pick(objects.size())];
        switch (pick(6)) {
            case 0:
                go->SetActive(!go->activeSelf());
                break;
            case 1:
                go->SetName(names[pick(4)]);
                break;
            case 2: {
                GameObject* to = objects[pick(objects.size())];
                // Moving an object under itself or under its own descendant would close a loop,
                // which SetParent refuses with an exception, so such pairs are skipped. Of the
                // moves that are made, about one in three turns the object into a root.
                if (to != go && !to->transform().IsChildOf(go->transform()))
                    go->transform().SetParent(pick(3) == 0 ? nullptr : &to->transform());
                break;
            }
            case 3:
                // Changes neither name nor parent, only the order among siblings, which is enough
                // to change which namesake comes first.
                go->transform().SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 4:
                // Takes the root of the tree, so the tree moves as a whole and go keeps its
                // parent.
                world.DontDestroyOnLoad(&go->transform().root()->gameObject());
                break;
            case 5:
                // True in rounds 5, 15, 25 and 35 only, so at most four subtrees are destroyed and
                // objects are left to work with.
                if (round % 10 == 5) {
                    world.Destroy(go);
                    EXPECT_EQ(world.Find(go->name()), WalkForName(world, go->name()));  // dying, not gone
                    // Has to run before Frame, while the dying objects can still be read.
                    // Afterwards go and everything under it are freed, and a pointer left in the
                    // list would dangle.
                    std::erase_if(objects,
                                  [go](GameObject* o) { return o->transform().IsChildOf(go->transform()); });
                    engine.Frame(0.016f);
                }
                break;
        }
        for (const char* name : names)
            EXPECT_EQ(world.Find(name), WalkForName(world, name)) << name;
    }
    // No frame runs between this call and the checks, so Find must pass over the objects of A
    // while they are still waiting to be destroyed.
    world.UnloadScene(a);
    for (const char* name : names)
        EXPECT_EQ(world.Find(name), WalkForName(world, name)) << name;
}

// FindDeep searches the whole subtree by a single name, while Find follows a path of names split
// at the slashes, one level for each name.
TEST_F(SceneGraph, DescendantSearchPrefersDirectChildThenChildOrder) {
    GameObject* root = Make("Root");
    GameObject* first = Make("First", root);
    // The inner Make runs first and its result is the parent of X, which gives First/Mid/X.
    GameObject* deepInFirst = Make("X", Make("Mid", first));
    GameObject* second = Make("Second", root);
    GameObject* inSecond = Make("Y", second);
    GameObject* directX = Make("X", root);

    EXPECT_EQ(root->transform().FindDeep("X"), &directX->transform());  // direct child wins over depth-first
    // A rename takes directX out of the match while it stays in the tree, so the deeper X is next
    // in line.
    directX->SetName("Z");
    EXPECT_EQ(root->transform().FindDeep("X"), &deepInFirst->transform());  // then first child's subtree
    EXPECT_EQ(root->transform().FindDeep("Y"), &inSecond->transform());
    EXPECT_EQ(root->transform().Find("First/Mid/X"), &deepInFirst->transform());
    EXPECT_EQ(root->transform().Find("X"), nullptr);  // Find walks direct children only
}

// The tree is Root with value 0, A without a marker, A1 under A with 1, and B with 2. Lookups in
// both directions begin at the object itself and leave out inactive objects unless true is passed.
TEST_F(SceneGraph, ComponentLookups) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* a1 = Make("A1", a);
    GameObject* b = Make("B", root);
    a1->AddComponent<Marker>(1);
    b->AddComponent<Marker>(2);
    // Added last, yet expected first in the results: the order follows the tree, not the time of
    // adding.
    root->AddComponent<Marker>(0);

    EXPECT_EQ(root->GetComponentInChildren<Marker>()->value, 0);  // itself first
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->value, 1);
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->value, 1);
    EXPECT_EQ(a->GetComponentInParent<Marker>()->value, 0);
    std::vector<int> order;
    // Depth first, so A's subtree gives its 1 before B gives its 2.
    for (Marker* m : root->GetComponentsInChildren<Marker>())
        order.push_back(m->value);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    a->SetActive(false);
    order.clear();
    // A1's own flag is still on, but it sits under A, so its 1 drops out as well.
    for (Marker* m : root->GetComponentsInChildren<Marker>())
        order.push_back(m->value);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
    // Under the inactive A: A1's own marker is skipped on the way up, and nothing is found going down.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->value, 0);
    EXPECT_EQ(a1->GetComponentInParent<Marker>(true)->value, 1);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true)->value, 1);
    GameObject* deep = Make("Deep", Make("Mid", b));
    deep->AddComponent<Marker>(4);
    EXPECT_EQ(b->GetComponentInChildren<Marker>()->value, 2);
    // Only the component is going. B itself stays alive, so the search carries on past it through
    // Mid to Deep.
    world.Destroy(b->GetComponent<Marker>());
    EXPECT_EQ(b->GetComponentInChildren<Marker>()->value, 4);  // found below the dying one
    // The parent of Deep is Mid, so this leaves no live marker on B or below it.
    deep->transform().parent()->gameObject().SetActive(false);
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
    // On the way up, Deep's own 4 is under the inactive Mid and B's 2 is being destroyed, which
    // leaves Root's 0.
    EXPECT_EQ(deep->GetComponentInParent<Marker>()->value, 0);
}

// The two objects carry the same kinds of shape in opposite order. A lookup by base type that
// preferred one kind, instead of going by the order of adding, would fail on one of them.
TEST_F(SceneGraph, LookupsFindBasesInterfacesAndTheFirstLiveMatchInOrder) {
    GameObject* squareFirst = Make("SquareFirst");
    Square* square = squareFirst->AddComponent<Square>();
    Round* round = squareFirst->AddComponent<Round>();
    GameObject* roundFirst = Make("RoundFirst");
    Round* round2 = roundFirst->AddComponent<Round>();
    roundFirst->AddComponent<Marker>(7);
    Square* square2 = roundFirst->AddComponent<Square>();

    // Twice over: the second pass reads what the first one learnt about each type.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(squareFirst->GetComponent<Shape>(), square);
        EXPECT_EQ(roundFirst->GetComponent<Shape>(), static_cast<Shape*>(round2));
        EXPECT_EQ(squareFirst->GetComponent<Round>(), round);
        EXPECT_EQ(roundFirst->GetComponent<Square>(), square2);
        EXPECT_EQ(squareFirst->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(roundFirst->GetComponent<Marker>()->value, 7);
        Named* named = squareFirst->GetComponent<Named>();
        // An ASSERT, because the next line calls through the pointer and must not run on a null
        // one.
        ASSERT_EQ(named, static_cast<Named*>(round));
        EXPECT_EQ(named->Label(), "round");
        // All three components of this object match the type asked for, and the Round was added
        // first.
        EXPECT_EQ(roundFirst->GetComponent<Component>(), static_cast<Component*>(round2));
        std::vector<Shape*> shapes;
        // Fills the caller's vector with every match in the order of adding; the Marker between
        // the two shapes is left out.
        roundFirst->GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{round2, square2}));
    }

    // No frame runs from here on, so both destroyed components are still in the object's list and
    // the lookups have to skip them by their state.
    world.Destroy(square);
    EXPECT_EQ(squareFirst->GetComponent<Shape>(), static_cast<Shape*>(round));  // a dying one is passed over
    world.Destroy(round);
    EXPECT_EQ(squareFirst->GetComponent<Named>(), nullptr);
    EXPECT_EQ(squareFirst->GetComponent<Shape>(), nullptr);
}

// With true the world pose is held and the local values change to suit; with false the local
// values are held and the world pose changes.
TEST_F(SceneGraph, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* parent = Make("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = Make("C");
    child->transform().SetPosition({10, 0, 4});

    child->transform().SetParent(&parent->transform(), true);
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 4, 1e-4);
    // World scale 1 is kept under a parent scaled by 2, so the local scale has become about 0.5.
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5);
    Vec3 lp = child->transform().localPosition();
    EXPECT_NEAR(glm::length(lp), 2.0f, 1e-4);  // 4 units away under a parent scaled by 2

    GameObject* other = Make("O");
    other->transform().SetLocalPosition({1, 2, 3});
    other->transform().SetParent(&parent->transform(), false);
    EXPECT_EQ(other->transform().localPosition(), Vec3(1, 2, 3));
    // The scale makes (1, 2, 3) into (2, 4, 6), the yaw turns z into x and x into -z for (6, 4,
    // -2), and the parent's position brings it to (16, 4, -2).
    Vec3 w = other->transform().position();
    EXPECT_NEAR(w.x, 10 + 2 * 3, 1e-4);  // local z turns into world x under a 90° yaw
    EXPECT_NEAR(w.y, 4, 1e-4);
    EXPECT_NEAR(w.z, -2, 1e-4);
    // other is already a child of parent, so this move would close a loop.
    EXPECT_THROW(parent->transform().SetParent(&other->transform()), std::logic_error);
}

// Made straight under a parent, an object ends as one made at the root and then moved under it: in
// the parent's scene (not the active one), last of its children, posed by it, active only under an
// active parent, and found by name.
TEST_F(SceneGraph, AnObjectMadeUnderAParentIsAsIfMovedThere) {
    Scene& other = world.CreateScene("Other");
    GameObject* parent = Make("P", nullptr, &other);
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    const Vec3 before = parent->transform().position();  // the parent's pose is clean now
    GameObject* moved = Make("Moved", parent);
    // P is a root of this scene and the objects made under it are not, so the count has to stay
    // the same in both passes.
    const size_t roots = other.roots().size();
    for (bool parentActive : {true, false}) {
        SCOPED_TRACE(parentActive);
        parent->SetActive(parentActive);
        GameObject* made = world.CreateObject("Made", parent->transform());
        made->transform().SetLocalPosition({0, 0, 1});
        moved->transform().SetLocalPosition({0, 0, 1});
        EXPECT_EQ(made->scene(), &other);
        EXPECT_EQ(other.roots().size(), roots);
        EXPECT_EQ(made->transform().parent(), &parent->transform());
        EXPECT_EQ(parent->transform().children().back(), &made->transform());
        // Both have the same parent and the same local values, so their world positions must be
        // equal exactly, however each came to be there.
        EXPECT_EQ(made->transform().position(), moved->transform().position());
        // One unit along local z is one unit along world x under the 90° yaw, so 10 becomes 11.
        EXPECT_NEAR(made->transform().position().x, before.x + 1, 1e-5);
        // The object's own flag stays on in both passes; only the state worked out from the
        // parents differs.
        EXPECT_TRUE(made->activeSelf());
        EXPECT_EQ(made->activeInHierarchy(), parentActive);
        EXPECT_EQ(world.Find("Made"), parentActive ? made : nullptr);
        // No frame runs inside the loop, so a deferred Destroy would leave the first Made in place
        // during the second pass.
        world.DestroyImmediate(made);
    }
    parent->SetActive(true);
}

// A reader can remember the version and later tell from it whether the world pose has to be read
// again. It must go up for a change anywhere above the object, even when poses in between have not
// been read since the last change.
TEST_F(SceneGraph, VersionGoesUpWheneverTheWorldPoseChanges) {
    GameObject* grand = Make("Grand");
    GameObject* parent = Make("Parent", grand);
    GameObject* child = Make("Child", parent);
    GameObject* other = Make("Other");
    const Transform& t = child->transform();
    t.position();  // everything clean
    std::uint32_t last = t.version();
    // Compares with the version seen by the call before and then keeps the new one. Each call
    // therefore answers only for what happened since the previous call, and the order of the
    // checks below matters.
    auto movedSinceLast = [&] {
        std::uint32_t now = t.version();
        bool up = now > last;
        last = now;
        return up;
    };

    EXPECT_FALSE(movedSinceLast());
    grand->transform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(movedSinceLast());
    EXPECT_FALSE(movedSinceLast());  // reading it twice is not a change
    parent->transform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(movedSinceLast());
    grand->transform().SetLocalRotation(math::Euler(0, 90, 0));  // the parent is dirty already
    EXPECT_TRUE(movedSinceLast());
    grand->transform().position();  // only the grandparent clean again
    // Parent and Child are still dirty while Grand is clean, so the mark has to get past a parent
    // that was dirty already.
    grand->transform().SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(movedSinceLast());
    // Grand stands at (2, 0, 0), and Parent's offset (0, 1, 0) lies on the yaw axis and is not
    // turned, which gives (2, 1, 0).
    Vec3 p = t.position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_FALSE(movedSinceLast());  // refreshing is not a change

    other->transform().SetLocalPosition({5, 0, 0});
    // A new object has scale 1 already, yet writing that scale moves the version. The checks that
    // an equal value changes nothing, at the end of this test, are about positions only.
    child->transform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(movedSinceLast());
    // Changing the parent counts as a change too, and from here on only Other and its own setters
    // can move the child.
    child->transform().SetParent(&other->transform(), false);
    EXPECT_TRUE(movedSinceLast());
    grand->transform().SetLocalPosition({3, 0, 0});  // no longer above it
    EXPECT_FALSE(movedSinceLast());
    other->transform().SetLocalPosition({6, 0, 0});
    EXPECT_TRUE(movedSinceLast());
    EXPECT_NEAR(t.position().x, 6, 1e-5);
    other->transform().SetLocalPosition({6, 0, 0});  // the place it holds: no move
    // The same holds for a world position that is read and written straight back.
    other->transform().SetPosition(other->transform().position());
    EXPECT_FALSE(movedSinceLast());
}

TEST_F(SceneGraph, WorldPoseAndMatrixStayTrueWhicheverIsRead) {
    // A pose may be read without the matrix and the other way round, so either may be current while
    // the other is stale. Random changes and reads along a chain with a branch, each read held bit
    // for bit against the same sums worked out from the local values.
    std::vector<GameObject*> nodes{Make("A")};
    // A carries B, B carries C and E, and C carries D, so a change to B has to reach two branches.
    nodes.push_back(Make("B", nodes[0]));
    nodes.push_back(Make("C", nodes[1]));
    nodes.push_back(Make("D", nodes[2]));
    nodes.push_back(Make("E", nodes[1]));
    // Multiplies from the root down, ((A * B) * C) and so on. The grouping matters, since float
    // products round differently when grouped another way and the results are compared exactly.
    std::function<Mat4(const Transform&)> matrix = [&](const Transform& t) {
        const Mat4 local = math::Compose(t.localPosition(), t.localRotation(), t.localScale());
        return t.parent() ? matrix(*t.parent()) * local : local;
    };
    // Normalises after each product, but gives a root's rotation back just as it is stored.
    std::function<Quat(const Transform&)> rotation = [&](const Transform& t) {
        return t.parent() ? glm::normalize(rotation(*t.parent()) * t.localRotation()) : t.localRotation();
    };
    // Goes through the parent's matrix, so the object's own rotation and scale play no part; a
    // root's position is the stored value itself.
    auto position = [&](const Transform& t) {
        return t.parent() ? Vec3(matrix(*t.parent()) * Vec4(t.localPosition(), 1.0f)) : t.localPosition();
    };
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 600; ++i) {
        Transform& t = nodes[random() % nodes.size()]->transform();
        // Three of the seven cases write and four read, so a node can collect several changes
        // before anything asks for its values.
        switch (random() % 7) {
            case 0:
                t.SetLocalPosition({unit(random), unit(random), unit(random)});
                break;
            case 1:
                t.SetLocalRotation(math::Euler(unit(random) * 180, unit(random) * 180, 0));
                break;
            case 2:
                // The same factor on all axes, from 0.5 to 2.5, so a matrix never collapses to
                // zero size.
                t.SetLocalScale(Vec3(1.5f + unit(random)));
                break;
            case 3:
                EXPECT_EQ(t.position(), position(t)) << "read " << i;
                break;
            case 4:
                EXPECT_EQ(t.rotation(), rotation(t)) << "read " << i;
                break;
            case 5:
                EXPECT_EQ(t.localToWorldMatrix(), matrix(t)) << "read " << i;
                break;
            case 6:
                // Equal as numbers: the origin may differ from the point in a zero's sign alone.
                EXPECT_EQ(t.origin(), Vec3(matrix(t) * Vec4(0, 0, 0, 1))) << "read " << i;
                break;
        }
    }
}

// Destroying the parent marks the child at once as well, while memory and handles last until the
// frame runs.
TEST_F(SceneGraph, DestructionIsDeferredAndHandlesGoEmpty) {
    static std::vector<std::string> log;  // outlives the engine's teardown hooks
    // A static vector keeps its contents if the test is repeated in one process, so it is emptied
    // first.
    log.clear();
    GameObject* parent = Make("P");
    GameObject* child = Make("C", parent);
    parent->AddComponent<testing_support::Recorder>(&log);
    auto* rec = child->AddComponent<testing_support::Recorder>(&log);
    // A Ref turns false when its target is gone, where a raw pointer would dangle. After the frame
    // below, the test asks only these and no longer touches parent or child.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<testing_support::Recorder> recRef(rec);

    // Lets the recorders get through their start; clearing the log afterwards leaves only the
    // teardown calls to compare.
    engine.Frame(0.005f);
    log.clear();
    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_TRUE(child->IsDestroying());
    engine.Frame(0.016f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(world.Find("C"), nullptr);
    // Disabling runs from the parent down and destroying from the child up, so a parent's
    // OnDestroy comes after that of its child.
    EXPECT_EQ(log, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"}));

    // A recycled slot does not revive an old handle.
    GameObject* fresh = Make("Fresh");
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(SceneGraph, DestroyingAComponentLeavesTheObject) {
    GameObject* go = Make("G");
    Marker* m = go->AddComponent<Marker>(3);
    Ref<Marker> ref(m);
    world.Destroy(m);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);  // looks gone at once
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    // The transform does not count among the components, so the list is empty although the object
    // still has one.
    EXPECT_TRUE(go->components().empty());
    EXPECT_EQ(world.Find("G"), go);
}

// The version tells a list seen before from a changed one: it moves with every join and every leave,
// the leave only once the world lets go of the component.
TEST_F(SceneGraph, ComponentsVersionMovesWhenTheListChangesAndOnlyThen) {
    GameObject* go = Make("G");
    GameObject* other = Make("Other");
    // Versions are only compared for being equal or different; the test relies on no particular
    // number.
    const std::uint32_t empty = go->componentsVersion();
    Marker* m = go->AddComponent<Marker>(1);
    const std::uint32_t one = go->componentsVersion();
    EXPECT_NE(one, empty);
    go->AddComponent<Marker>(2);
    const std::uint32_t two = go->componentsVersion();
    EXPECT_NE(two, one);

    // None of these steps touches the list of go: a component on another object, the active flag
    // switched off and on, a move, and a frame with nothing to destroy.
    other->AddComponent<Marker>(3);
    go->SetActive(false);
    go->SetActive(true);
    go->transform().SetLocalPosition({1, 2, 3});
    engine.Frame(0.016f);
    EXPECT_EQ(go->componentsVersion(), two) << "nothing joined or left this object";

    world.Destroy(m);
    EXPECT_EQ(go->componentsVersion(), two) << "the component is still in the list";
    engine.Frame(0.016f);
    // One Marker is left, the same length as when the version was taken as one, so the length
    // alone could not show the change.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_NE(go->componentsVersion(), two);
    EXPECT_NE(go->componentsVersion(), one) << "two lists of the same length are told apart";
}

TEST_F(SceneGraph, UnloadingASceneDestroysItsObjectsButNotThePersistentOnes) {
    Scene& level = world.CreateScene("Level");
    GameObject* inLevel = Make("InLevel", nullptr, &level);
    GameObject* kept = Make("Kept", nullptr, &level);
    world.DontDestroyOnLoad(kept);
    // The raw pointer to InLevel dangles after the frame, so survival is checked through handles.
    Ref<GameObject> a(inLevel), b(kept);
    world.UnloadScene(level);
    engine.Frame(0.016f);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(world.FindScene("Level"), nullptr);
    // The scene left over is the persistent one, which is listed along with those made by
    // CreateScene.
    EXPECT_EQ(world.scenes().size(), 1u);
}

// New objects go to the active scene; when it unloads, the scene made before it takes over at once,
// and an object taken out from under a persistent parent lands in the active scene.
TEST_F(SceneGraph, ActiveSceneTakesNewAndDetachedObjects) {
    Scene& start = world.CreateScene("Start");
    world.SetActiveScene(start);
    Scene& level = world.CreateScene("Level");
    world.SetActiveScene(level);
    GameObject* made = Make("Made");
    EXPECT_EQ(made->scene(), &level);

    GameObject* keeper = Make("Keeper", nullptr, &world.persistentScene());
    // Made in Level, the active scene, then moved into the persistent scene with its parent.
    GameObject* part = Make("Part", keeper);
    GameObject* startObject = Make("StartObject", nullptr, &start);
    GameObject* startChild = Make("StartChild", startObject);
    // Part was in the persistent scene only through Keeper, so on its own it goes to the active
    // scene. StartChild comes out of an ordinary scene and stays there although another one is
    // active.
    part->transform().SetParent(nullptr);
    startChild->transform().SetParent(nullptr);
    EXPECT_EQ(part->scene(), &level) << "only DontDestroyOnLoad keeps an object for good";
    EXPECT_EQ(startChild->scene(), &start) << "a scene object stays in its scene";
    EXPECT_EQ(keeper->scene(), &world.persistentScene());

    Ref<GameObject> madeRef(made), partRef(part), keeperRef(keeper);
    // The active scene changes inside this call, before any frame. Late therefore lands in Start
    // and outlives the frame that removes Level's objects.
    world.UnloadScene(level);
    EXPECT_EQ(&world.activeScene(), &start) << "a scene that is going takes no new objects";
    GameObject* late = Make("Late");
    EXPECT_EQ(late->scene(), &start);
    engine.Frame(0.016f);
    EXPECT_FALSE(madeRef);
    EXPECT_FALSE(partRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(world.Find("Late"), late);
    world.UnloadScene(start);
    // With both created scenes unloaded, the persistent scene is the one left to take new objects.
    EXPECT_EQ(&world.activeScene(), &world.persistentScene());
}

// Setting both at once must give exactly the local values that the two separate setters give, and
// must mark the children in the same way.
TEST_F(SceneGraph, SetPositionAndRotationMatchesTheTwoSetsBitForBit) {
    GameObject* parent = world.CreateObject("Parent");
    // The parent is moved, turned and unevenly scaled, so turning world values into local ones
    // takes real arithmetic and a different order of sums would show.
    parent->transform().SetLocalPosition({1.5f, -2, 3});
    parent->transform().SetLocalEulerAngles({10, 20, 30});
    parent->transform().SetLocalScale({2, 0.5f, 1});
    GameObject* both = world.CreateObject("Both");
    GameObject* apart = world.CreateObject("Apart");
    both->transform().SetParent(&parent->transform());
    apart->transform().SetParent(&parent->transform());
    GameObject* child = world.CreateObject("Child");
    child->transform().SetParent(&both->transform(), false);
    child->transform().SetLocalPosition({0, 1, 0});
    // Reading the position brings the child up to date, so the version taken next belongs to a
    // clean pose and has to change when the parent moves.
    const Vec3 before = child->transform().position();
    const std::uint32_t version = child->transform().version();

    const Vec3 p(4.25f, 0.5f, -7);
    const Quat q = math::Euler(5, 80, -15);
    both->transform().SetPositionAndRotation(p, q);
    apart->transform().SetPosition(p);
    apart->transform().SetRotation(q);
    EXPECT_EQ(both->transform().localPosition(), apart->transform().localPosition());
    EXPECT_EQ(both->transform().localRotation(), apart->transform().localRotation());
    EXPECT_EQ(both->transform().localToWorldMatrix(), apart->transform().localToWorldMatrix());
    EXPECT_NE(child->transform().version(), version) << "the subtree is marked";
    EXPECT_NE(child->transform().position(), before);
}

// Inverse points are worked out from the matrix as it is now, read in turn under more parents than
// any few kept, and after a parent moves or gets a matrix another parent had.
TEST_F(SceneGraph, InverseTransformPointFollowsEachParentsMatrixAsItIsNow) {
    std::vector<GameObject*> parents;
    for (int i = 0; i < 7; ++i) {
        GameObject* p = Make("P" + std::to_string(i));
        p->transform().SetLocalPosition({1.0f * i, -2.5f, 0.25f * i});
        p->transform().SetLocalEulerAngles({10.0f * i, 33, -7.0f * i});
        // No scale factor is zero, so each matrix has an inverse.
        p->transform().SetLocalScale({1 + 0.5f * i, 0.75f, 2});
        parents.push_back(p);
    }
    const Vec3 point(3.5f, -1.25f, 8);
    // Inverts the current matrix anew and compares exactly, so an inverse left over from an
    // earlier matrix does not pass unless it gives the very same point.
    auto expectFresh = [&](const GameObject& p) {
        const Mat4 m = p.transform().localToWorldMatrix();
        EXPECT_EQ(p.transform().InverseTransformPoint(point), Vec3(glm::inverse(m) * Vec4(point, 1.0f)))
            << p.name();
    };
    for (int round = 0; round < 3; ++round) {
        for (GameObject* p : parents)
            expectFresh(*p);
        // Goes back to a parent after six, five and then four others have been read since, in
        // rounds 0, 1 and 2.
        expectFresh(*parents[round]);
    }
    parents[2]->transform().SetLocalPosition({9, 9, 9});
    expectFresh(*parents[2]);
    // Both are roots, so equal local values give equal matrices, and each of the two must still
    // answer correctly.
    parents[3]->transform().SetLocalPosition(parents[4]->transform().localPosition());
    parents[3]->transform().SetLocalRotation(parents[4]->transform().localRotation());
    parents[3]->transform().SetLocalScale(parents[4]->transform().localScale());
    expectFresh(*parents[3]);
    expectFresh(*parents[4]);

    // SetPosition goes through the same inverse: a child set to a world point lands on it.
    GameObject* child = Make("C", parents[5]);
    child->transform().SetPosition(point);
    // Going into the parent's space and back rounds twice, so the world point is only close, while
    // the local position below must match exactly.
    EXPECT_NEAR(glm::length(child->transform().position() - point), 0.0f, 1e-4f);
    EXPECT_EQ(child->transform().localPosition(), parents[5]->transform().InverseTransformPoint(point));
}

// A chain changed and read in a random order, matrix or pose first and now and then: every read gives
// what the chain's local values make when worked out afresh from the root.
TEST_F(SceneGraph, WorldValuesFollowEveryChangeWhicheverIsReadFirst) {
    std::vector<Transform*> chain;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = world.CreateObject("Link" + std::to_string(i));
        // The first link stays a root and each later one hangs under the link before it.
        if (!chain.empty())
            go->transform().SetParent(chain.back(), false);
        chain.push_back(&go->transform());
    }
    // Local to this test, where it hides the engine's type of the same name; the fixture's world
    // member can still be used.
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f}, position{0.0f};
    };
    // Walks from the root to the given link and reads nothing but local values, so no world value
    // kept by the engine can slip into the expected result.
    auto afresh = [&](size_t link) {
        World w;
        for (size_t i = 0; i <= link; ++i) {
            const Transform& t = *chain[i];
            if (i == 0) {
                // The root's values are taken as stored, without a product with the identity or a
                // normalise that might round them.
                w = {math::Compose(t.localPosition(), t.localRotation(), t.localScale()), t.localRotation(),
                     t.localScale(), t.localPosition()};
                continue;
            }
            // The matrix still belongs to the parent at this point, so the position has to be
            // worked out before the last line of the loop moves the matrix on to this link.
            w.position = Vec3(w.matrix * Vec4(t.localPosition(), 1.0f));
            w.rotation = glm::normalize(w.rotation * t.localRotation());
            // Scales multiply axis by axis, with no regard to the rotations between the links.
            w.scale = w.scale * t.localScale();
            w.matrix = w.matrix * math::Compose(t.localPosition(), t.localRotation(), t.localScale());
        }
        return w;
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int step = 0; step < 600; ++step) {
        Transform& t = *chain[random() % chain.size()];
        const Vec3 v(value(random), value(random), value(random));
        switch (random() % 3) {
            case 0:
                t.SetLocalPosition(v);
                break;
            case 1:
                // Values from -3 to 3 become angles from -180 to 180 degrees.
                t.SetLocalEulerAngles(v * 60.0f);
                break;
            default:
                // Keeps each factor between 0.1 and 3.1, so it is never zero or negative.
                t.SetLocalScale(glm::abs(v) + 0.1f);
                break;
        }
        const size_t read = random() % chain.size();
        const World w = afresh(read);
        // The cases differ in what is read first: the matrix before the position, or rotation and
        // scale before the matrix. Whichever read comes first must not leave the later ones stale.
        switch (random() % 4) {
            case 0:
                EXPECT_EQ(chain[read]->localToWorldMatrix(), w.matrix) << step;
                EXPECT_EQ(chain[read]->position(), w.position) << step;
                break;
            case 1:
                EXPECT_EQ(chain[read]->rotation(), w.rotation) << step;
                EXPECT_EQ(chain[read]->lossyScale(), w.scale) << step;
                EXPECT_EQ(chain[read]->localToWorldMatrix(), w.matrix) << step;
                break;
            case 2:
                EXPECT_EQ(chain[read]->TransformPoint(Vec3(1, 2, 3)), Vec3(w.matrix * Vec4(1, 2, 3, 1)))
                    << step;
                break;
            default:
                break;  // no read: changes pile up
        }
    }
}

TEST_F(SceneGraph, TranslateAndRotateInOwnOrWorldSpace) {
    GameObject* parent = Make("P");
    parent->transform().SetRotation(math::Euler(0, 90, 0));  // local +z points along world +x
    GameObject* go = Make("G", parent);
    Transform& t = go->transform();
    // Turns leave small rounding errors, so points and directions count as equal within a distance
    // of 1e-4.
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };

    t.Translate({0, 0, 2});  // own forward
    EXPECT_PRED2(near, t.position(), Vec3(2, 0, 0));
    // World space ignores the parent's yaw, so the step goes along world z and 2 is added there.
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_PRED2(near, t.position(), Vec3(2, 0, 2));
    // The object's own 90° on top of the parent's 90° makes a half turn, which takes forward from
    // +z to -z.
    t.Rotate({0, 90, 0});  // now faces world -z
    EXPECT_PRED2(near, t.forward(), Vec3(0, 0, -1));
    // One step along the new forward brings z from 2 back to 1.
    t.Translate({0, 0, 1});
    EXPECT_PRED2(near, t.position(), Vec3(2, 0, 1));

    // Own axes versus world axes: pitched down 90°, a roll about its own z spins about world -y.
    GameObject* rotor = Make("Rotor");
    Transform& r = rotor->transform();
    r.SetRotation(math::Euler(90, 0, 0));
    EXPECT_PRED2(near, r.forward(), Vec3(0, -1, 0));
    r.Rotate({0, 0, 90});
    EXPECT_PRED2(near, r.forward(), Vec3(0, -1, 0)) << "spinning about its own axis keeps it pointing";
    // The roll takes local y to local -x, and local x still lies along world x after the pitch, so
    // up ends at world -x.
    EXPECT_PRED2(near, r.up(), Vec3(-1, 0, 0));
    r.SetRotation(math::Euler(90, 0, 0));
    // A quarter turn about world z takes x to y and y to -x, so a forward of -y ends at +x.
    r.Rotate({0, 0, 90}, Space::World);
    EXPECT_PRED2(near, r.forward(), Vec3(1, 0, 0)) << "about the world z the forward swings";
    r.SetRotation(math::Identity());
    // This form takes an axis and an angle; two turns about the same own axis add up, 30 + 60 =
    // 90.
    r.Rotate({1, 0, 0}, 30, Space::Self);
    r.Rotate({1, 0, 0}, 60, Space::Self);
    EXPECT_NEAR(math::Angle(r.rotation(), math::Euler(90, 0, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace engine
