/*
 * Checks that physics components are built correctly from JSON fields. Each test goes through the
 * component registry as content would: the text is parsed, wrapped in a FieldReader that knows its
 * file and path, and handed to the factory registered under the type name. Good fields are read
 * back through getters, bad ones must raise ContentError naming the place, and a last test puts a
 * loaded collider into the stepped world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing_support::PhysicsTest;

class Content : public PhysicsTest {
protected:
    // Without this registration the registry would not know the type names that the tests pass to
    // Make.
    Content() { RegisterPhysicsComponents(registry); }
    template <typename T>
    std::unique_ptr<T> Make(const char* type, const char* fields) {
        // Malformed JSON throws the parser's own exception here, not ContentError, so the field
        // texts must be well formed even in the cases that are meant to fail.
        const auto j = nlohmann::json::parse(fields);
        FieldReader f(j, "P.json", "/components/0");
        std::unique_ptr<Component> c = registry.Make(type, f);
        // The cast is unchecked: T must be the class registered under the type name, or a base of
        // it. Ownership passes from the base pointer to the returned one.
        return std::unique_ptr<T>(static_cast<T*>(c.release()));
    }
    // Gives the error text, or "accepted" when nothing was thrown. That word contains none of the
    // expected messages, so a wrongly accepted value fails the substring check. Component serves
    // as T because the result is dropped at once.
    std::string Error(const char* type, const char* fields) {
        try {
            Make<Component>(type, fields);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "accepted";
    }
    ComponentRegistry registry;
};

TEST_F(Content, ReadsEveryField) {
    auto box = Make<BoxCollider>(
        "BoxCollider", R"({"isTrigger": true, "center": [1, 2, 3], "size": [4, 5, 6], "enabled": false})");
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->center(), Vec3(1, 2, 3));
    EXPECT_EQ(box->size(), Vec3(4, 5, 6));
    EXPECT_FALSE(box->enabled());

    auto sphere = Make<SphereCollider>("SphereCollider", R"({"radius": 2.5})");
    EXPECT_EQ(sphere->radius(), 2.5f);
    // The field is left out of the JSON, so this reads the default.
    EXPECT_FALSE(sphere->isTrigger());

    auto capsule =
        Make<CapsuleCollider>("CapsuleCollider", R"({"radius": 0.3, "height": 1.8, "direction": 2})");
    EXPECT_EQ(capsule->radius(), 0.3f);
    EXPECT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->direction(), 2);

    auto mesh = Make<MeshCollider>(
        "MeshCollider", R"({"convex": true, "points": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2]})");
    EXPECT_TRUE(mesh->convex());
    EXPECT_EQ(mesh->mesh().vertices.size(), 3u);
    EXPECT_EQ(mesh->mesh().indices, (std::vector<std::uint32_t>{0, 1, 2}));

    auto rb = Make<Rigidbody>("Rigidbody", R"({"mass": 3, "isKinematic": true, "useGravity": false})");
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
}

TEST_F(Content, RefusesBadValues) {
    struct Case {
        const char* type;
        const char* fields;
        const char* message;
    };
    // The mesh cases break one rule each: indices without points, index 2 where two points allow
    // only 0 and 1, and two indices where the count must be a multiple of three.
    const Case cases[] = {
        {"BoxCollider", R"({"size": [1, -1, 1]})", "P.json: /components/0/size: must not be negative"},
        {"BoxCollider", R"({"radius": 1})", "/components/0/radius"},
        {"SphereCollider", R"({"radius": -0.5})", "/radius: must not be negative"},
        {"CapsuleCollider", R"({"direction": 3})", "/direction: expected 0 (x), 1 (y) or 2 (z)"},
        {"MeshCollider", R"({"triangles": [0, 1, 2]})", "/triangles: triangles need \"points\""},
        {"MeshCollider", R"({"points": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]})", "/triangles: index 2"},
        {"MeshCollider", R"({"points": [[0,0,0]], "triangles": [0, 0]})", "three per triangle"},
        {"Rigidbody", R"({"mass": 0})", "/mass: must be greater than 0"},
        {"Rigidbody", R"({"isKinematic": "yes"})", "/isKinematic: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_THAT(Error(c.type, c.fields), HasSubstr(c.message));
    }
}

// A collider loaded disabled takes no part until it is enabled.
TEST_F(Content, ADisabledColliderFromContentIsNotHitUntilEnabled) {
    GameObject* go = Object("Wall", {0, 0, 5});
    // The object takes over the component, and the returned base pointer is cast back so that the
    // test can enable it later.
    auto* box = static_cast<BoxCollider*>(
        go->AddComponent(Make<BoxCollider>("BoxCollider", R"({"enabled": false})")));
    Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "");
    box->SetEnabled(true);
    // Enabling alone is not enough for a ray to hit it: the collider joins the world at the next
    // step.
    Step();
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");
}

}  // namespace
}  // namespace engine
