/*
 * Gives each physics test its own engine and world while putting the process-wide layer, matrix
 * and query settings back to known values. Objects are created in the world, given colliders and
 * bodies, and take part in queries once Step has run, so a test normally places, steps, then casts
 * or reads the log.
 */
#pragma once
// An engine with physics installed, and helpers to place colliders and step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::testing_support {

/// Writes "<this object>:<other object>" for every OnTriggerEnter it receives.
struct TriggerLog : Component {
    explicit TriggerLog(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject()->name() + ":" + other.gameObject()->name());
    }
    // Not owned; it must be alive whenever a trigger event arrives.
    std::vector<std::string>* log;
};

class PhysicsTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so physics is already installed
    // when the tables are reset. The trigger flag is static too, and a test may have turned it
    // off.
    PhysicsTest() {
        Layers::Reset();
        CollisionMatrix::Reset();
        Physics::queriesHitTriggers = true;
    }
    ~PhysicsTest() override {
        Layers::Reset();
        CollisionMatrix::Reset();
    }

    GameObject* Object(const std::string& name, const Vec3& position, int layer = 0) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The position is the centre: a box of size 1 at z 5 has its front face at z 4.5.
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f),
                     bool trigger = false, int layer = 0) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }
    /// A box on a kinematic body, moved by its transform.
    BoxCollider* Mover(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
        BoxCollider* box = Box(name, position, size);
        box->gameObject()->AddComponent<Rigidbody>()->SetKinematic(true);
        return box;
    }
    void Log(Component* c) { c->gameObject()->AddComponent<TriggerLog>(&log); }
    // Each frame is given exactly one fixed step of time, so results do not depend on the real
    // clock.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            engine.Frame(Time::fixedDeltaTime);
    }
    bool Cast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
              float maxDistance = Physics::kInfinity, std::uint32_t mask = Physics::kAllLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Physics::Raycast(Ray{origin, direction}, maxDistance, mask, hit, triggers);
    }
    /// Name of the object the ray hits first, "" for none.
    std::string HitName(const Vec3& origin, const Vec3& direction, std::uint32_t mask = Physics::kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        // The hit is read only after a successful cast, since a miss leaves no collider to name.
        return Cast(origin, direction, hit, Physics::kInfinity, mask, triggers)
                   ? hit.collider->gameObject()->name()
                   : "";
    }

    // Declaration order matters: world and physics are references obtained from engine, so it has
    // to be constructed first.
    Engine engine;
    World& world = engine.world();
    PhysicsWorld& physics = InstallPhysics(engine);
    std::vector<std::string> log;
};

}  // namespace engine::testing_support
