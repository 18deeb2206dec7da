// The shipped prefabs hold the nodes, layers, colliders and animation states the game looks up by
// name, so an edit of a model cannot silently drop one.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/content_root.h"
#include "framework/config_manager.h"

namespace ZorSpace {
namespace {

using nlohmann::json;

const std::string kPrefabs = "Assets/GameMain/Prefabs/";

// Holds helpers that search a prefab's JSON tree. The pointers they return lead into the json
// passed in, so the caller has to keep that object, usually a local named root, alive while using
// them.
class ShippedPrefabs : public ::testing::Test {
protected:
    // Reads the content folder of the source tree, so the build has to define RW_SOURCE_DIR as a
    // string.
    ShippedPrefabs() : content(std::string(RW_SOURCE_DIR) + "/content") {}

    // Names are relative to the prefab folder, as in "Weapons/Plane.json". Malformed JSON throws
    // and fails the test.
    json Load(const std::string& name) const { return json::parse(content.ReadText(kPrefabs + name)); }

    /// The first node named `name` at or below `node` (the node itself, then depth first).
    static const json* Find(const json& node, const std::string& name) {
        // A node without a name counts as "", so a search for an empty name would stop at the
        // first unnamed node.
        if (node.value("name", "") == name)
            return &node;
        // The check comes first because indexing a const json with a missing key is undefined
        // behaviour in nlohmann::json.
        if (node.contains("children")) {
            for (const json& child : node["children"]) {
                if (const json* found = Find(child, name))
                    return found;
            }
        }
        return nullptr;
    }
    // Looks at this node's own components, not at those of its children, and returns the first
    // match or null.
    static const json* Component(const json& node, const std::string& type) {
        if (node.contains("components")) {
            for (const json& c : node["components"]) {
                if (c.value("type", "") == type)
                    return &c;
            }
        }
        return nullptr;
    }
    // The order of this list decides, not the order in the prefab: a node with a sphere and then a
    // box gives the box.
    static const json* AnyCollider(const json& node) {
        for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
            if (const json* c = Component(node, type))
                return c;
        }
        return nullptr;
    }
    // Counts direct children, not deeper descendants; a node without the key has zero.
    static std::size_t ChildCount(const json& node) {
        return node.contains("children") ? node["children"].size() : 0;
    }
    // The node itself comes first, then the whole subtree of each child in turn. The entries point
    // into the tree that was passed in, so it must not be a temporary.
    static std::vector<const json*> All(const json& node) {
        std::vector<const json*> out{&node};
        if (node.contains("children")) {
            for (const json& child : node["children"]) {
                auto more = All(child);
                out.insert(out.end(), more.begin(), more.end());
            }
        }
        return out;
    }
    /// The state names of the animator on `node`, read from its clip files.
    std::set<std::string> States(const json& node) const {
        // The set stays empty when the node has no animator or the animator has no clips, so the
        // caller's check then fails with the name of the state it wanted.
        std::set<std::string> names;
        const json* animator = Component(node, "Animator");
        if (!animator || !animator->contains("clips"))
            return names;
        for (const json& path : (*animator)["clips"]) {
            const std::string file = path.get<std::string>();
            // Clip paths are read from the content root as they stand, without the prefab folder
            // in front. The state name is the one the parsed clip reports, and clips with equal
            // names merge into one entry.
            names.insert(engine::AnimationClip::Parse(content.ReadText(file), file).name);
        }
        return names;
    }

    engine::ContentRoot content;
};

TEST_F(ShippedPrefabs, EveryPrefabHasTheNodesTheGameFindsByName) {
    struct Case {
        const char* prefab;
        std::vector<const char*> nodes;
    };
    const std::vector<Case> cases = {
        {"Weapons/Plane.json",
         {"Helicopter_2", "Helicopter_3", "Gunner", "Desk", "Gun1", "Gun2", "Grids", "DeskPoint"}},
        {"Weapons/Gun1.json",
         {"ArmPoint", "gun2_6", "gun2_4", "Point Light", "GunAnim", "FX_GunFire1", "RadePoint", "FirePoint1",
          "FirePoint2", "FirePoint3", "FirePoint4", "FirePoint5", "FirePoint6"}},
        {"Weapons/Gun2.json",
         {"ArmPoint", "gun2_6", "gun2_4", "Point Light", "GunAnim", "FX_GunFire1", "RadePoint", "FirePoint1",
          "FirePoint2", "FirePoint3", "FirePoint4", "FirePoint5", "FirePoint6"}},
        {"Monsters/MonsterRoot.json", {"PointRoot"}},
        {"Monsters/Monster1.json", {"AttrackPos"}},
        {"Monsters/Monster2.json", {"AttrackPos"}},
        {"Monsters/Monster3.json", {"AttrackPos"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        const json root = Load(c.prefab);
        // A node may sit at any depth. A missing name does not stop the loop, so one run reports
        // all the gaps in a prefab.
        for (const char* name : c.nodes)
            EXPECT_NE(Find(root, name), nullptr) << "no node '" << name << "'";
    }
}

TEST_F(ShippedPrefabs, AnimatorsHoldTheStatesTheGamePlays) {
    struct Case {
        const char* prefab;
        const char* node;  // the object carrying the animator; "" for the root
        std::vector<const char*> states;
    };
    const std::vector<Case> cases = {
        {"Survivors/Npc.json",
         "",
         {"Ani_People_Dance", "Ani_PeopleRun", "Ani_PeopleRun1", "Ani_People_Jump", "Ani_People_fallflat",
          "Ani_People_runback", "Ani_PeopleIdle1"}},
        {"Survivors/DeathNpc.json", "", {"Ani_People_fallflat"}},
        {"Weapons/Gun1.json", "GunAnim", {"Ani_Gatling"}},
        {"Weapons/Gun2.json", "GunAnim", {"Ani_Gatling"}},
    };
    // The three monster prefabs must hold the same five states, so their cases are added in a loop
    // on top of the table.
    std::vector<Case> all = cases;
    for (const char* monster :
         {"Monsters/Monster1.json", "Monsters/Monster2.json", "Monsters/Monster3.json"}) {
        all.push_back({monster,
                       "",
                       {"Ani_Monster_Idle", "Ani_Monster_walk", "Ani_Monster_Attack", "Ani_Monster_Dizzy",
                        "Ani_Monster_Collide"}});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.prefab);
        const json root = Load(c.prefab);
        // An empty name has to be handled here, since Find would compare it with the nodes' names
        // instead of giving the root.
        const json* node = *c.node ? Find(root, c.node) : &root;
        ASSERT_NE(node, nullptr);
        // States reads the animator on this very node, so an animator moved to a child would leave
        // the set empty.
        const std::set<std::string> states = States(*node);
        for (const char* state : c.states)
            EXPECT_EQ(states.count(state), 1u) << "no state '" << state << "'";
    }
}

TEST_F(ShippedPrefabs, GroupsHoldEnoughPlacesAndTheSurvivorGroupCarriesItsCollider) {
    framework::ConfigManager config(content);
    ASSERT_TRUE(config.LoadConfig("DefaultConfig"));
    const json npcRoot = Load("Survivors/NpcRoot.json");
    // The group needs at least as many children as the configured number. The cast matches the
    // unsigned count; a negative setting would turn into a huge number and fail the check.
    EXPECT_GE(ChildCount(npcRoot), static_cast<std::size_t>(config.GetInt("Game.NPCStart")));
    EXPECT_EQ(npcRoot.value("layer", ""), "NpcRoot");
    EXPECT_NE(AnyCollider(npcRoot), nullptr) << "the level triggers test the group's own collider";

    const json monsterRoot = Load("Monsters/MonsterRoot.json");
    const json* points = Find(monsterRoot, "PointRoot");
    ASSERT_NE(points, nullptr);
    EXPECT_GE(ChildCount(*points), 8u);
}

TEST_F(ShippedPrefabs, SurvivorsAndBulletsCarryTriggersOnTheirOwnLayerAndBoxesCanBePicked) {
    struct Case {
        const char* prefab;
        const char* layer;  // "" = any
        bool trigger;
    };
    for (const Case& c :
         {Case{"Survivors/Npc.json", "Npc", true}, Case{"Weapons/Bullet.json", "Bullet", true},
          Case{"Weapons/BoxRade1.json", "", false}, Case{"Weapons/BoxRade2.json", "", false},
          Case{"Weapons/BoxRade3.json", "", false}}) {
        SCOPED_TRACE(c.prefab);
        const json root = Load(c.prefab);
        const json* collider = AnyCollider(root);
        ASSERT_NE(collider, nullptr) << "the collider belongs on the entity's own object";
        // A missing isTrigger reads as false, so the boxes pass with or without the key, while Npc
        // and Bullet have to state true.
        EXPECT_EQ(collider->value("isTrigger", false), c.trigger);
        if (*c.layer) {
            EXPECT_EQ(root.value("layer", "Default"), c.layer);
        }
    }
    bool trail = false;
    const json bullet = Load("Weapons/Bullet.json");
    // The trail may be on any node of the bullet, unlike the collider, which has to be on the
    // root.
    for (const json* node : All(bullet))
        trail = trail || Component(*node, "TrailRenderer") != nullptr;
    EXPECT_TRUE(trail);
}

TEST_F(ShippedPrefabs, MonsterPartsAreOnTheMonsterLayerWithAHeartAndPartsThatFallOff) {
    // The names in each set are alternatives: a prefab passes with one mesh node from each, as the
    // counts at the end of the loop require.
    const std::set<std::string> hearts = {"Monster_5",  "Monster_6",    "Monster_9",
                                          "Monster_17", "Monster_18_1", "Monster_19"};
    const std::set<std::string> dynamics = {"Monster_2", "Monster_3", "Monster_4", "Monster_11"};
    for (const char* prefab :
         {"Monsters/Monster1.json", "Monsters/Monster2.json", "Monsters/Monster3.json"}) {
        SCOPED_TRACE(prefab);
        int heartCount = 0, dynamicCount = 0;
        const json root = Load(prefab);
        for (const json* node : All(root)) {
            const std::string name = node->value("name", "");
            // The game gives every mesh part a collider; layers are not inherited.
            if (Component(*node, "MeshRenderer") || AnyCollider(*node)) {
                // A node without a layer reads as "Default" and fails, even below a parent that is
                // on the Monster layer.
                EXPECT_EQ(node->value("layer", "Default"), "Monster") << name;
            }
            // The && binds tighter than the conditional, so a node adds 1 only when its name is in
            // the set and it has a mesh of its own.
            heartCount += hearts.count(name) && Component(*node, "MeshRenderer") ? 1 : 0;
            dynamicCount += dynamics.count(name) && Component(*node, "MeshRenderer") ? 1 : 0;
        }
        EXPECT_GE(heartCount, 1);
        EXPECT_GE(dynamicCount, 1);
    }
}

TEST_F(ShippedPrefabs, GunAimPointLiesOnTheBarrelAxisAsFarOutAsTheAction) {
    for (const char* prefab : {"Weapons/Gun1.json", "Weapons/Gun2.json"}) {
        SCOPED_TRACE(prefab);
        const json root = Load(prefab);
        // The aim point is a direct child, so its local position is in the gun's own space.
        const json* arm = nullptr;
        // Looks through the root's direct children instead of calling Find, which would also
        // accept an ArmPoint deeper down, where the position is relative to another parent.
        for (const json& child : root["children"]) {
            if (child.value("name", "") == "ArmPoint")
                arm = &child;
        }
        ASSERT_NE(arm, nullptr);
        // A missing position reads as the origin, which then fails the check on z below.
        const json pos = arm->value("position", json::array({0, 0, 0}));
        EXPECT_FLOAT_EQ(pos[0].get<float>(), 0.0f);
        EXPECT_FLOAT_EQ(pos[1].get<float>(), 0.0f);
        // With x and y at zero, z alone is the distance from the gun's origin, and it must lie
        // from 15 to 20 inclusive.
        EXPECT_GE(pos[2].get<float>(), 15.0f);
        EXPECT_LE(pos[2].get<float>(), 20.0f);
    }
}

TEST_F(ShippedPrefabs, TheDeskHasASlotPerRadeColumn) {
    const json plane = Load("Weapons/Plane.json");
    ASSERT_FALSE(plane["children"].empty()) << "the helicopter's body is its first child";
    // The nodes are searched from the desk and not from the plane, so one that sits elsewhere in
    // the prefab does not count.
    const json* desk = Find(plane, "Desk");
    ASSERT_NE(desk, nullptr);
    for (const char* name : {"Gun1", "Gun2", "Grids", "DeskPoint"})
        EXPECT_NE(Find(*desk, name), nullptr) << name;
    const json* slots = Find(*desk, "DeskPoint");
    ASSERT_NE(slots, nullptr);
    // Five slots cover the five RadeId columns of a DRLevelRade row; spare slots are allowed.
    EXPECT_GE(ChildCount(*slots), 5u);
}

}  // namespace
}  // namespace ZorSpace
