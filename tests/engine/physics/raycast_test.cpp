#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using testing_support::PhysicsTest;

constexpr int kMonster = 9;

MeshData Cube(float half) {
    MeshData m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(Vec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
    return m;
}

using Raycast = PhysicsTest;

TEST_F(Raycast, NearestHitAmongTheLayersOfTheMask) {
    Layers::SetName(kMonster, "Monster");
    Box("Road", {0, 0, 5});
    Box("Beast", {0, 0, 10}, Vec3(1.0f), false, kMonster);
    Box("Far", {0, 0, 20});
    Step();

    struct Case {
        std::uint32_t mask;
        const char* name;
        float distance;
    };
    const Case cases[] = {
        {Physics::kAllLayers, "Road", 4.5f},
        {Layers::GetMask({"Default", "Monster"}), "Road", 4.5f},
        {Layers::GetMask({"Monster"}), "Beast", 9.5f},
        {Layers::GetMask({"UI"}), "", 0.0f},
        {0u, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool found = Cast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask);
        ASSERT_EQ(found, *c.name != '\0');
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
    }
}

TEST_F(Raycast, NearestOfManyAlongTheRayWhateverOrderTheyAreFoundIn) {
    // Hulls, spheres and a dynamic body in a row, made in a jumbled order, and a big sphere off to the
    // side whose box the ray enters first though its surface is far. Each cast must give the nearest;
    // taking that one away, the next.
    struct Shape {
        const char* name;
        float z;        // centre
        float surface;  // where the ray along z from the origin meets it
    };
    const Shape shapes[] = {{"hull 14", 14, 13}, {"sphere 6", 6, 5.5f},    {"body 9", 9, 8.5f},
                            {"hull 3", 3, 2},    {"sphere 22", 22, 21.5f}, {"hull 17", 17, 16},
                            {"hull 11", 11, 10}, {"sphere 26", 26, 25.5f}};
    for (const Shape& s : shapes) {
        GameObject* go = Object(s.name, {0, 0, s.z});
        if (s.name[0] == 'h') {
            auto* m = go->AddComponent<MeshCollider>();
            m->SetConvex(true);
            m->SetMesh(Cube(1.0f));
        } else if (s.name[0] == 's') {
            go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        } else {
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>()->SetUseGravity(false);
        }
    }
    GameObject* side = Object("side", {2.9f, 0, 5});
    side->AddComponent<SphereCollider>()->SetRadius(3.0f);  // the ray meets it at z 5 + 0.77
    Step();

    std::vector<Shape> left(std::begin(shapes), std::end(shapes));
    left.push_back({"side", 5, 5.0f - std::sqrt(9.0f - 2.9f * 2.9f)});
    std::sort(left.begin(), left.end(), [](const Shape& a, const Shape& b) { return a.surface < b.surface; });
    for (const Shape& nearest : left) {
        SCOPED_TRACE(nearest.name);
        RaycastHit hit;
        ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
        EXPECT_EQ(hit.collider->gameObject()->name(), nearest.name);
        EXPECT_NEAR(hit.distance, nearest.surface, 2e-3f);
        hit.collider->SetEnabled(false);
    }
    RaycastHit hit;
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
}

TEST_F(Raycast, StopsAtTheLengthLimit) {
    Box("Wall", {0, 0, 5});
    Step();
    RaycastHit hit;
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity));
    // The direction need not be unit length; the limit is in world units all the same.
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 10}, hit, 4.4f));
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 10}, hit, 4.6f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // A long way off, the distance keeps its precision.
    EXPECT_TRUE(Cast({0, 0, -5000}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5004.5f, 1e-2f);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
}

// Every shape: hit at its surface from outside; passed through when the ray starts inside it.
TEST_F(Raycast, EachShapeIsHitAtItsSurfaceAndNotFromInside) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        float surface;  // distance from the origin to the front of the shape centred at z 5
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>()->SetSize(Vec3(2.0f)); }, 4.0f},
        {"sphere", [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(1.0f); }, 4.0f},
        {"capsule",
         [](GameObject& go) {
             auto* c = go.AddComponent<CapsuleCollider>();
             c->SetRadius(1.0f);
             c->SetHeight(4.0f);
             c->SetDirection(2);
         },
         3.0f},
        {"convex mesh",
         [](GameObject& go) {
             auto* m = go.AddComponent<MeshCollider>();
             m->SetConvex(true);
             m->SetMesh(Cube(1.0f));
         },
         4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shape = Object(c.name, {0, 0, 5});
        c.add(*shape);
        GameObject* wall = Box("Wall", {0, 0, 12})->gameObject();
        Step();
        RaycastHit hit;
        ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->gameObject(), shape);
        EXPECT_NEAR(hit.distance, c.surface, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
        // From inside, the shape is not seen; the wall behind it is.
        ASSERT_TRUE(Cast({0, 0.2f, 5.3f}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.collider->gameObject(), wall);
        EXPECT_NEAR(hit.distance, 6.2f, 1e-3f);
        world.DestroyImmediate(shape);
        world.DestroyImmediate(wall);
    }
}

TEST_F(Raycast, HitsTriggersUnlessAskedNotTo) {
    Box("Volume", {0, 0, 5}, Vec3(1.0f), true);
    Box("Wall", {0, 0, 10});
    Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Volume");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, Physics::kAllLayers, QueryTriggerInteraction::Ignore), "Wall");
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, Physics::kAllLayers, QueryTriggerInteraction::Collide), "Volume");
}

TEST_F(Raycast, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* box = Box("Wall", {0, 0, 5});
    Step();
    ASSERT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");

    box->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "");
    box->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "") << "an enabled collider joins at the next step";
    Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");

    box->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "");
    box->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");

    world.Destroy(box->gameObject());
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "") << "an object being destroyed is not hit";
    Step();
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(Raycast, StaticCollidersFollowMovesScalesAndNewParents) {
    BoxCollider* box = Box("Wall", {0, 0, 5});
    Step();
    box->transform().SetPosition({3, 0, 5});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall") << "queries see the last step";
    EXPECT_EQ(HitName({3, 0, 0}, {0, 0, 1}), "");
    physics.SyncTransforms();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "");
    EXPECT_EQ(HitName({3, 0, 0}, {0, 0, 1}), "Wall");

    box->transform().SetLocalScale(Vec3(4.0f));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Cast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    GameObject* holder = Object("Holder", {0, 10, 0});
    holder->transform().SetLocalScale(Vec3(0.5f));
    box->transform().SetParent(&holder->transform(), false);  // local (3, 0, 5) x4 under a x0.5 parent
    Step();
    ASSERT_TRUE(Cast({1.5f, 10, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    holder->transform().SetPosition({0, 20, 0});
    Step();
    EXPECT_EQ(HitName({1.5f, 20, 0}, {0, 0, 1}), "Wall");
    EXPECT_EQ(HitName({1.5f, 10, 0}, {0, 0, 1}), "");
}

TEST_F(Raycast, KinematicCollidersAreFoundWhereTheyAreAfterSmallStepsAndJumps) {
    // Small steps stay inside the box the broadphase filed, jumps leave it; either way rays, the
    // trigger search and dynamic bodies must see the collider where its transform puts it.
    BoxCollider* mover = Mover("Mover", {0, 0, 5}, Vec3(0.5f));
    Step();
    auto expectAt = [&](float x, const char* when) {
        EXPECT_EQ(HitName({x, 0, 0}, {0, 0, 1}), "Mover") << when << " at x = " << x;
        EXPECT_EQ(HitName({x - 0.6f, 0, 0}, {0, 0, 1}), "") << when << ", left of x = " << x;
        EXPECT_EQ(HitName({x + 0.6f, 0, 0}, {0, 0, 1}), "") << when << ", right of x = " << x;
    };
    float x = 0.0f;
    for (int i = 0; i < 30; ++i) {
        x += 0.05f;
        mover->transform().SetPosition({x, 0, 5});
        Step();
        expectAt(x, "creeping");
    }
    for (float jump : {40.0f, -80.0f, 40.0f}) {
        x += jump;
        mover->transform().SetPosition({x, 0, 5});
        Step();
        expectAt(x, "after a jump");
        x += 0.05f;
        mover->transform().SetPosition({x, 0, 5});
        Step();
        expectAt(x, "a step after a jump");
    }

    // A ball lying where the mover creeps to is pushed away by it.
    const float lay = x + 1.5f;
    GameObject* ball = Object("Ball", {lay, 0, 5});
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Step(60);  // asleep by now
    for (int i = 0; i < 40; ++i) {
        x += 0.05f;
        mover->transform().SetPosition({x, 0, 5});
        Step();
    }
    // Pushed out of the way a little each step (a jump, not a bat), so it lags behind the front.
    EXPECT_GT(ball->transform().position().x, lay + 0.5f);
    EXPECT_GT(ball->transform().position().x, x);
}

TEST_F(Raycast, FindsTheRightColliderOfADynamicBody) {
    GameObject* body = Object("Body", {0, 0, 5});
    body->AddComponent<Rigidbody>()->SetUseGravity(false);
    for (float x : {-2.0f, 2.0f}) {
        GameObject* part = Object(x < 0 ? "Left" : "Right", {x, 0, 5});
        part->transform().SetParent(&body->transform());
        part->AddComponent<BoxCollider>();
    }
    Step();
    EXPECT_EQ(HitName({-2, 0, 0}, {0, 0, 1}), "Left");
    EXPECT_EQ(HitName({2, 0, 0}, {0, 0, 1}), "Right");
    RaycastHit hit;
    ASSERT_TRUE(Cast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(Raycast, MeshCollidersTakeTheObjectsMeshFromTheSource) {
    MeshCollider::SetMeshSource([](const GameObject& go, MeshData& out) {
        if (go.name() != "Rock")
            return false;
        out = Cube(0.5f);
        return true;
    });
    auto* rock = Object("Rock", {0, 0, 5})->AddComponent<MeshCollider>();
    rock->SetConvex(true);
    Object("Ghost", {0, 0, 8})->AddComponent<MeshCollider>();  // no mesh anywhere: takes no part
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, rock);
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
    EXPECT_FALSE(Cast({0, 0, 6}, {0, 0, 1}, hit));
    MeshCollider::SetMeshSource({});
}

TEST_F(Raycast, ConvexMeshesBuiltAgainKeepTheSizeOfTheirPointsAndScale) {
    // Hulls are kept by their points and reused: the same points give the same hull, and a new scale
    // (new points) a new one, whatever was built before.
    GameObject* cube = Object("Cube", {0, 0, 5});
    auto* mesh = cube->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetMesh(Cube(1.0f));
    const struct {
        float scale;
        float surface;
    } steps[] = {{1.0f, 4.0f}, {1.0f, 4.0f}, {2.0f, 3.0f}, {1.0f, 4.0f},
                 {2.0f, 3.0f}, {0.5f, 4.5f}, {1.0f, 4.0f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scale);
        cube->transform().SetLocalScale(Vec3(step.scale));
        mesh->SetEnabled(false);  // out of the world and back: built anew
        mesh->SetEnabled(true);
        Step();
        RaycastHit hit;
        ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, step.surface, 1e-2f);  // the hull is rounded by its margin
    }
}

TEST_F(Raycast, ConvexMeshesOfOneMeshAtUnevenSizesEachKeepTheirOwnSurface) {
    // One mesh at several uneven sizes, built again after hundreds of other hulls have passed through
    // the kept ones: each hull is that of its own points, so every face stays where the scaled mesh
    // is (a hull made for one size and stretched to another has its long faces in by the margin
    // times the stretch).
    const Vec3 scales[] = {Vec3(1.0f), Vec3(0.25f, 1.0f, 1.0f), Vec3(1.0f, 0.5f, 2.0f),
                           Vec3(0.3f, 0.3f, 1.5f)};
    std::vector<MeshCollider*> meshes;
    for (std::size_t i = 0; i < std::size(scales); ++i) {
        GameObject* go = Object("Cube" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 10});
        go->transform().SetLocalScale(scales[i]);
        auto* mesh = go->AddComponent<MeshCollider>();
        mesh->SetConvex(true);
        mesh->SetMesh(Cube(1.0f));
        meshes.push_back(mesh);
    }
    auto expectSurfaces = [&](const char* when) {
        for (std::size_t i = 0; i < std::size(scales); ++i) {
            SCOPED_TRACE(std::string(when) + ", cube " + std::to_string(i));
            const float x = 10.0f * static_cast<float>(i);
            RaycastHit hit;
            ASSERT_TRUE(Cast({x, 0, 0}, {0, 0, 1}, hit));
            EXPECT_EQ(hit.collider, meshes[i]);
            EXPECT_NEAR(hit.distance, 10.0f - scales[i].z, 1e-2f);
            ASSERT_TRUE(Cast({x, 5, 10}, {0, -1, 0}, hit));
            EXPECT_NEAR(hit.distance, 5.0f - scales[i].y, 1e-2f);
            ASSERT_TRUE(Cast({x - 4.0f, 0, 10}, {1, 0, 0}, hit));
            EXPECT_NEAR(hit.distance, 4.0f - scales[i].x, 1e-2f);
        }
    };
    Step();
    expectSurfaces("built");

    // Hulls seen once (a fracture's pieces) fill the kept ones past their room, a few at a time.
    for (int batch = 0; batch < 5; ++batch) {
        std::vector<GameObject*> pieces;
        for (int k = 0; k < 60; ++k) {
            GameObject* piece = Object("Piece", {0, -50, 0});
            auto* mesh = piece->AddComponent<MeshCollider>();
            mesh->SetConvex(true);
            mesh->SetMesh(Cube(0.1f + 0.001f * static_cast<float>(batch * 60 + k)));
            pieces.push_back(piece);
        }
        Step();
        for (GameObject* piece : pieces)
            world.DestroyImmediate(piece);
        for (MeshCollider* mesh : meshes) {  // out of the world and back: built again
            mesh->SetEnabled(false);
            mesh->SetEnabled(true);
        }
        Step();
        expectSurfaces("after other hulls");
    }
}

TEST_F(Raycast, ConvexMeshesRescaledInPlaceKeepTheSizeOfTheirPointsAndScale) {
    // A fading piece shrinks a little every frame: its hull is scaled, not built anew, whether it
    // stands alone (kinematic) or is a child of a dynamic body's compound.
    for (const bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        const float y = kinematic ? 0.0f : 20.0f;
        GameObject* cube = Object(kinematic ? "Standing" : "Floating", {0, y, 5});
        auto* body = cube->AddComponent<Rigidbody>();
        body->SetKinematic(kinematic);
        body->SetUseGravity(false);
        auto* mesh = cube->AddComponent<MeshCollider>();
        mesh->SetConvex(true);
        mesh->SetMesh(Cube(1.0f));
        const struct {
            Vec3 scale;
            float surface;  // along z from (0, y, 0)
            float side;     // along x from (-5, y, 5)
        } steps[] = {{Vec3(1.0f), 4.0f, 4.0f},
                     {Vec3(0.8f), 4.2f, 4.2f},
                     {Vec3(0.1f), 4.9f, 4.9f},
                     {Vec3(2.0f), 3.0f, 3.0f},
                     // Scaled unevenly the margin takes the smallest ratio: the other faces come in by 0.02.
                     {Vec3(1.0f, 1.0f, 0.5f), 4.5f, 4.02f},
                     {Vec3(0.02f), 4.98f, 4.98f}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.surface);
            cube->transform().SetLocalScale(step.scale);
            Step();
            RaycastHit hit;
            ASSERT_TRUE(Cast({0, y, 0}, {0, 0, 1}, hit));
            EXPECT_EQ(hit.collider, mesh);
            EXPECT_NEAR(hit.distance, step.surface, 1e-2f);
            ASSERT_TRUE(Cast({-5, y, 5}, {1, 0, 0}, hit));
            EXPECT_NEAR(hit.distance, step.side, 1e-2f);
        }
    }
}

TEST_F(Raycast, HullsOfManyPointsKeepTheirExtremesAndStayCloseElsewhere) {
    // A ball of 484 points, a monster part's order: its hull keeps 32 of them. The farthest along
    // each axis stay; between them the surface comes in, by at most an eighth of the radius.
    MeshData ball;
    ball.vertices = {{0, 1, 0}, {0, -1, 0}};
    constexpr float kPi = 3.14159265f;
    for (int ring = 1; ring < 21; ++ring) {
        const float polar = kPi * static_cast<float>(ring) / 21.0f;
        for (int k = 0; k < 24; ++k) {
            const float around = 2.0f * kPi * static_cast<float>(k) / 24.0f;
            ball.vertices.push_back(Vec3(std::sin(polar) * std::cos(around), std::cos(polar),
                                         std::sin(polar) * std::sin(around)));
        }
    }
    ball.vertices.push_back({1, 0, 0});  // the rings miss the equator and most axis ends
    ball.vertices.push_back({-1, 0, 0});
    ball.vertices.push_back({0, 0, 1});
    ball.vertices.push_back({0, 0, -1});
    auto* mesh = Object("Ball", {0, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    mesh->SetMesh(ball);
    Step();
    for (const Vec3 axis :
         {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        SCOPED_TRACE(axis.x + 2 * axis.y + 4 * axis.z);
        RaycastHit hit;
        ASSERT_TRUE(Cast(axis * 5.0f, -axis, hit));
        EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
    }
    for (int k = 0; k < 40; ++k) {
        const Vec3 dir =
            glm::normalize(Vec3(std::cos(0.7f * k), std::sin(1.3f * k), std::cos(2.1f * k + 0.4f)));
        SCOPED_TRACE(k);
        RaycastHit hit;
        ASSERT_TRUE(Cast(dir * 5.0f, -dir, hit));
        EXPECT_GE(hit.distance, 4.0f - 1e-2f);
        EXPECT_LE(hit.distance, 4.0f + 0.125f);
    }
}

TEST_F(Raycast, NonConvexMeshesUseTheirTriangles) {
    // An L of two quads seen edge-on from below: the hull would fill the corner, the triangles do not.
    MeshData l;
    l.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {0, 0, 1}, {0, 4, 0}, {0, 4, 1}};
    l.indices = {0, 1, 2, 0, 2, 3, 0, 3, 5, 0, 5, 4};
    auto* mesh = Object("L", {0, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetMesh(l);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Cast({1, 1, 0.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    mesh->SetConvex(true);
    Step();
    EXPECT_FALSE(Cast({1, 1, 0.5f}, {0, -1, 0}, hit)) << "inside the hull";
    ASSERT_TRUE(Cast({5, 5, 0.5f}, {-1, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f * std::sqrt(2.0f), 2e-3f);
}

}  // namespace
}  // namespace engine
