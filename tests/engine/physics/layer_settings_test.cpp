/*
 * Checks how a layer file becomes the process-wide layer names and collision matrix. The tests
 * load either the game's own content file or short inline texts through LayerSettings, then read
 * the outcome back from Layers and CollisionMatrix. Between them they pin three rules: the shipped
 * file gives the pairs the game relies on, a bad text throws ContentError and leaves both tables
 * as they were, and a good text replaces everything set before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/content_root.h"
#include "engine/core/layers.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/layer_settings.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class LayerSettingsTest : public ::testing::Test {
protected:
    // Names and matrix are static, so they outlive a test. Resetting on both sides keeps out what
    // an earlier test left and leaves nothing for the next one.
    LayerSettingsTest() {
        Layers::Reset();
        CollisionMatrix::Reset();
    }
    ~LayerSettingsTest() override {
        Layers::Reset();
        CollisionMatrix::Reset();
    }
};

TEST_F(LayerSettingsTest, TheGamesFileNamesItsLayersAndTheirMatrix) {
    ContentRoot content(std::filesystem::path(RW_SOURCE_DIR) / "content");
    LayerSettings::Load(content);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    // Looked up by name, so the file may renumber these layers without breaking the test.
    const int monster = Layers::NameToLayer("Monster");
    const int npc = Layers::NameToLayer("Npc");
    const int group = Layers::NameToLayer("NpcRoot");
    const int trigger = Layers::NameToLayer("Trigger");
    // An unknown name gives -1, so the bound of 6 also catches a missing layer, and the assert
    // stops before such an index reaches the matrix.
    ASSERT_GE(Layers::NameToLayer("Targetable Object"), 6);
    ASSERT_GE(monster, 6);
    ASSERT_GE(npc, 6);
    // What the game needs: monster parts reach survivors, the group reaches the level's triggers,
    // survivors do not kill each other and level triggers do not fire on the road.
    EXPECT_TRUE(CollisionMatrix::Collides(monster, npc));
    EXPECT_TRUE(CollisionMatrix::Collides(group, trigger));
    EXPECT_TRUE(CollisionMatrix::Collides(monster, 0));
    EXPECT_FALSE(CollisionMatrix::Collides(npc, npc));
    EXPECT_FALSE(CollisionMatrix::Collides(npc, group));
    EXPECT_FALSE(CollisionMatrix::Collides(trigger, 0));
}

TEST_F(LayerSettingsTest, BadFilesNameThePlaceAndChangeNothing) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {R"({"layers": [{"layer": 8, "name": "A"},]})", "L.json:1:"},
        {R"([])", "expected an object"},
        {R"({"layer": []})", "L.json: /layers: missing"},
        {R"({"layers": {}})", "/layers: expected an array"},
        {R"({"layers": [{"layer": 32, "name": "A"}]})", "/layers/0/layer: expected a layer number"},
        {R"({"layers": [{"layer": "8", "name": "A"}]})", "/layers/0/layer: expected an integer"},
        {R"({"layers": [{"layer": 8}]})", "/layers/0/name: missing"},
        {R"({"layers": [{"layer": 8, "name": ""}]})", "/layers/0/name: a layer name must not be empty"},
        {R"({"layers": [{"layer": 8, "name": "A"}, {"layer": 8, "name": "B"}]})",
         "/layers/1/layer: layer 8 is"},
        {R"({"layers": [{"layer": 8, "name": "UI"}]})", "/layers/0/name: the name 'UI' is also layer 5"},
        {R"({"layers": [{"layer": 8, "name": "A", "ignore": ["A", "B"]}]})",
         "/layers/0/ignore/1: unknown layer 'B'"},
        {R"({"layers": [{"layer": 8, "name": "A", "colour": 1}]})", "/layers/0/colour"},
    };
    // Each round plants a name and a switched-off pair on layer 7, which no case mentions, so a
    // load that cleared or rewrote state before failing would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Layers::SetName(7, "Kept");
        CollisionMatrix::SetCollides(7, 7, false);
        try {
            LayerSettings::LoadText(c.text, "L.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.where));
        }
        EXPECT_EQ(Layers::LayerToName(7), "Kept");
        // Several cases hold a valid entry "A" ahead of the bad part; -1 shows that it was not
        // applied on the way to the error.
        EXPECT_EQ(Layers::NameToLayer("A"), -1);
        EXPECT_FALSE(CollisionMatrix::Collides(7, 7));
    }
}

TEST_F(LayerSettingsTest, AFileDescribesTheWholeState) {
    Layers::SetName(7, "Old");
    CollisionMatrix::SetCollides(3, 3, false);
    LayerSettings::LoadText(R"({"layers": [{"layer": 31, "name": "Last", "ignore": ["Default", "Last"]},
                                           {"layer": 4, "name": "Lake"}]})",
                            "L.json");
    // Layer 7 and the pair (3, 3) are absent from the text, so both fall back to their defaults:
    // no name, and colliding.
    EXPECT_EQ(Layers::LayerToName(7), "");
    EXPECT_EQ(Layers::NameToLayer("Lake"), 4);
    EXPECT_TRUE(CollisionMatrix::Collides(3, 3));
    EXPECT_FALSE(CollisionMatrix::Collides(31, 0));
    EXPECT_FALSE(CollisionMatrix::Collides(0, 31));
    EXPECT_FALSE(CollisionMatrix::Collides(31, 31));
    EXPECT_TRUE(CollisionMatrix::Collides(31, 4));
    // Bits 31 and 0 are cleared from an otherwise full mask, leaving 0x7FFFFFFE.
    EXPECT_EQ(CollisionMatrix::Mask(31), ~((1u << 31) | 1u));
}

}  // namespace
}  // namespace engine
