/*
 * Tests cutting meshes into pieces and the component that swaps an object for its falling
 * fragments. The cutter is checked geometrically: pieces have to be closed, face outwards and add
 * up to the original volume. The component is checked through its life: cutting ahead, hiding the
 * object on Demolish, letting fragments fall and shrink under a shared root, and removing them
 * after the fade time. The last test loads its settings from JSON. Random is seeded where a cube
 * is cut by the fixture or the cutter test, so the cuts repeat.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "libs/fracture/breakable.h"

namespace fracture {
namespace {

using engine::GameObject;
using engine::Vec3;

// Volume enclosed by a mesh whose faces wind clockwise seen from outside (negative if inside out).
float Volume(const engine::Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        // Each triangle spans a signed tetrahedron with the origin. On a closed mesh the parts
        // outside the solid cancel out, so the result doesn't depend on where the mesh lies.
        v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0;
    }
    return static_cast<float>(v);
}

// Every edge of a closed surface is used once in each direction.
bool Closed(const engine::Mesh& m) {
    // Positions are rounded to 1e-4, so vertices that faces hold as separate copies count as one
    // point.
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            auto a = key(m.vertices[m.indices[i + k]]), b = key(m.vertices[m.indices[i + (k + 1) % 3]]);
            // An edge whose ends round to the same point has no direction and would only confuse
            // the count.
            if (a != b)
                edges[{a, b}] += 1;
        }
    }
    for (auto& [e, n] : edges) {
        auto back = edges.find({e.second, e.first});
        // Counts are compared rather than required to be 1, as several faces may share one edge. A
        // hole shows as an edge with no opposite.
        if (back == edges.end() || back->second != n)
            return false;
    }
    return true;
}

TEST(MeshCutter, CutsACubeIntoClosedPiecesThatFillIt) {
    engine::Random::Seed(7);
    auto cube = engine::MeshLibrary::Primitive(engine::PrimitiveType::Cube);
    // Checks the helper itself on the unit cube before its results are relied on.
    ASSERT_NEAR(Volume(*cube), 1.0f, 1e-5f);
    for (int count : {1, 3, 6}) {
        std::vector<MeshPiece> pieces = CutMesh(*cube, count);
        ASSERT_EQ(pieces.size(), static_cast<size_t>(count));
        float total = 0.0f;
        for (const MeshPiece& p : pieces) {
            float v = Volume(*p.mesh);
            EXPECT_GT(v, 0.01f);  // no empty or inside-out piece
            EXPECT_TRUE(Closed(*p.mesh));
            // Half the diagonal of a unit cube is about 0.866, the farthest a point of it can be
            // from the centre.
            EXPECT_LE(glm::length(p.center), 0.87f);  // inside the cube
            total += v;
        }
        // Pieces that overlapped or left gaps would miss the cube's volume of 1.
        EXPECT_NEAR(total, 1.0f, 1e-3f) << count << " pieces";
    }
    EXPECT_TRUE(CutMesh(engine::Mesh(), 3).empty());
}

struct BreakableTest : ::testing::Test {
    // The fixture adds neither a body nor a collider to the house, so those found later come from
    // the Breakable.
    BreakableTest() {
        engine::Random::Seed(11);
        physics.SetGravity({0, -9.81f, 0});
        building = engine.world().CreateObject("House");
        building->transform().SetPosition({4, 3, 0});
        building->transform().SetLocalScale({2, 6, 2});
        auto* r = building->AddComponent<engine::MeshRenderer>();
        r->SetMesh("Cube");
        r->color = engine::Vec4(0.5f, 0.4f, 0.3f, 1.0f);
        breakable = building->AddComponent<Breakable>();
        breakable->simulationType = SimulationType::Kinematic;
        breakable->fadeType = FadeType::ScaleDown;
        breakable->fadeTime = 3.0f;
        breakable->amount = 3;
        breakable->totalAmount = 3;
    }
    void Run(float seconds) {
        // The small margin keeps rounding in the sum from adding a frame: 1.5 s is 75 frames.
        for (double t = 0.0; t < seconds - 1e-6; t += 1.0 / 50.0)
            engine.Frame(1.0f / 50.0f);
    }
    engine::Engine engine;
    // Has to stay declared after engine, since members are built in order and this one is made
    // from it.
    engine::PhysicsWorld& physics = engine::InstallPhysics(engine);
    GameObject* building;
    Breakable* breakable;
};

TEST_F(BreakableTest, InitializeCutsAheadAndSetsUpTheBody) {
    breakable->Initialize();
    breakable->Initialize();  // once
    // A second call that cut again would show here as more than three pieces.
    EXPECT_EQ(breakable->pieces().size(), 3u);
    auto* body = building->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NE(building->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(breakable->fragments().empty());  // nothing in the world yet
    // The root appears with the first demolition, not with the cutting.
    EXPECT_EQ(engine.world().Find(kFragmentRootName), nullptr);
}

TEST_F(BreakableTest, DemolishedPiecesFallShrinkAndAreGoneAfterTheFadeTime) {
    // Set before the first frame, which is when the start-up cut takes place.
    breakable->initializeAtStart = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(breakable->initialized());
    breakable->Demolish();
    breakable->Demolish();  // once
    EXPECT_FALSE(building->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(building->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(building->activeSelf());  // the object and its other components stay
    GameObject* root = engine.world().Find(kFragmentRootName);
    ASSERT_NE(root, nullptr);
    // A copy, since the component's own list empties as the fragments go. The pointers are good
    // only until the fade ends, so nothing below the second Run uses them.
    std::vector<GameObject*> pieces = breakable->fragments();
    ASSERT_EQ(pieces.size(), 3u);
    Vec3 centre(0.0f);
    for (GameObject* p : pieces) {
        EXPECT_EQ(p->transform().parent(), &root->transform());
        EXPECT_EQ(p->GetComponent<engine::MeshRenderer>()->color, engine::Vec4(0.5f, 0.4f, 0.3f, 1.0f));
        centre += p->transform().position() / 3.0f;
    }
    // The mean of the three positions lies near the house's x of 4, so the fragments start where
    // it stood and not at the origin.
    EXPECT_NEAR(centre.x, 4.0f, 1.0f);  // where the house stood
    float y0 = pieces[0]->transform().position().y;
    Run(1.5f);
    // Free fall over 1.5 s is about 11 units, so one unit is a loose bound.
    EXPECT_LT(pieces[0]->transform().position().y, y0 - 1.0f);
    EXPECT_LT(pieces[0]->transform().localScale().y, 6.0f);
    // Together 3.05 s, just past the fade time of 3.
    Run(1.55f);
    EXPECT_TRUE(breakable->fragments().empty());
    EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(BreakableTest, TheFragmentRootMayBeDestroyedAtAnyTime) {
    // Not initialized beforehand: Demolish has to do the cutting itself.
    breakable->Demolish();
    Run(0.5f);
    // Destroying the root takes the fragments with it in mid-fade, and the frames after that have
    // to cope with the loss.
    engine.world().Destroy(engine.world().Find(kFragmentRootName));
    Run(0.5f);
    EXPECT_TRUE(breakable->fragments().empty());
    // A second breakable makes a new root.
    GameObject* shed = engine.world().CreateObject("Shed");
    shed->AddComponent<engine::MeshRenderer>()->SetMesh("Cube");
    auto* b = shed->AddComponent<Breakable>();
    b->amount = 2;
    b->Demolish();
    EXPECT_EQ(b->fragments().size(), 2u);
    // This breakable keeps its default fade settings; six seconds outlast them.
    Run(6.0f);
    EXPECT_TRUE(b->fragments().empty());
}

TEST_F(BreakableTest, WithoutAMeshItWarnsAndStillHides) {
    std::vector<std::string> warnings;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Warning)
            warnings.emplace_back(t);
    });
    GameObject* empty = engine.world().CreateObject("Ghost");
    auto* box = empty->AddComponent<engine::BoxCollider>();
    auto* b = empty->AddComponent<Breakable>();
    b->simulationType = SimulationType::Static;
    b->Demolish();
    // The sink writes to a local vector, so it is removed before an assert can leave the function.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Breakable on 'Ghost': no mesh to break");
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(empty->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(b->fragments().empty());
}

TEST(BreakableContent, ReadsItsSettings) {
    auto dir = std::filesystem::temp_directory_path() / "rw_breakable_content_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Good.json") << R"({"name": "B", "components": [{"type": "Breakable",
        "initializeAtStart": true, "simulationType": "Kinematic", "fadeType": "ScaleDown", "fadeTime": 3,
        "amount": 3, "totalAmount": 3}]})";
    std::ofstream(dir / "Bad.json")
        << R"({"name": "B", "components": [{"type": "Breakable", "fadeType": "Melt"}]})";
    // The type name has to be registered before a loader can build the component.
    RegisterFractureComponents();
    engine::ContentRoot content(dir);
    engine::Engine engine;
    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    auto* b = loader.Instantiate("Good.json", engine.world())->GetComponent<Breakable>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->initializeAtStart);
    EXPECT_EQ(b->simulationType, SimulationType::Kinematic);
    EXPECT_EQ(b->fadeTime, 3.0f);
    EXPECT_EQ(b->amount, 3);
    try {
        loader.Instantiate("Bad.json", engine.world());
        // Reached only if the bad value was accepted, since a correct load throws on the line
        // above.
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        // The message has to name the file and the JSON path of the faulty field, so an author can
        // find it.
        EXPECT_NE(std::string(e.what()).find("Bad.json: /components/0/fadeType"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fracture
