#pragma once
// The Bullet side of a PhysicsWorld: one record per collider and per rigid body, the Bullet world,
// and the step. Internal to the physics module.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/body_pair_broadphase.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/layer_trees.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class World;

namespace detail {

struct PhysicsState;
struct BodyRec;

inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

/// Bullet user index of a collision object: what its user pointer points at.
enum RecKind : int { kColliderRec = 1, kBodyRec = 2 };

struct ColliderRec {
    PhysicsState* state = nullptr;
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, read at every sync
    std::size_t index = 0;                 // in PhysicsState::colliders
    std::uint32_t serial = 0;  // fresh for each registration, so re-enabled colliders meet triggers anew
    BulletShape shape;
    // A collider stands alone in the Bullet world, or is a child of its dynamic body's compound.
    std::unique_ptr<btCollisionObject> object;
    LayerTrees::Leaf leaf;  // the object's box in the trigger search's trees
    // The object's own box at its pose, as its shape's getAabb gives it, while boxKnown: worked out
    // when the pose moves, read again by the trigger search.
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    bool boxKnown = false;
    BodyRec* body = nullptr;    // the body whose compound holds this collider's shape
    BodyRec* wanted = nullptr;  // the body it was last built for (its shape may have failed to build)
    btTransform local = btTransform::getIdentity();  // pose in the body, when a child
    Rigidbody* attached = nullptr;
    std::uint32_t version = 0;
    Vec3 scale{0.0f};
    Vec3 builtScale{0.0f};  // the scale its shape was built at (a hull rescaled since keeps its points)
    float builtMargin = 0.0f;
    int layer = -1;
    bool dirty = true;    // shape or placement must be rebuilt
    bool resolve = true;  // the attached Rigidbody must be looked up again
    // The transforms above the collider's when its Rigidbody was last looked up: while they stay the
    // same (and no body joined or left) the answer does, however the collider moves.
    std::vector<const Transform*> ancestors;
    // Joined, rebuilt, moved or refiltered since the last trigger search: its trigger pairs are in
    // doubt. Pairs between two colliders that did not move keep their state without a new test.
    bool moved = false;
    std::size_t movedSlot = 0;          // in PhysicsState::movedList, while moved
    std::size_t triggerSlot = kNoSlot;  // in PhysicsState::triggerRecs, while in Bullet as a trigger
    std::vector<std::uint64_t> pairs;   // keys of its pairs in PhysicsState::touching (may hold stale ones)
    std::size_t pairsCompactAt = 8;
};

struct BodyRec {
    PhysicsState* state = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;  // only while dynamic
    LayerTrees::Leaf leaf;              // the body's box in the trigger search's trees
    std::vector<ColliderRec*> children;
    std::uint32_t version = 0;
    int layer = -1;
    bool dirty = true;
    bool asleepAtSearch = false;  // asleep at the last trigger search
    bool searchedStill = false;   // and at the one before: its pairs stand without a new test
};

/// A trigger contact that began in this step, for delivery after it.
struct TriggerEvent {
    std::uint64_t key;
    Ref<Collider> a;
    Ref<Collider> b;
};

struct PhysicsState {
    explicit PhysicsState(World& world);
    ~PhysicsState();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    void Step(float dt);
    void Sync();
    bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers) const;

    // Sync parts.
    void Detach(ColliderRec& r);
    void Rebuild(ColliderRec& r, BodyRec* into);
    void UpdatePose(ColliderRec& r, std::uint32_t version);  // the transform's version, just read
    void MoveBox(ColliderRec& r);  // a standalone collider's box, after its pose changed
    void OwnBox(ColliderRec& r, btVector3& mn, btVector3& mx);  // its object's box at its pose
    bool Rescale(ColliderRec& r, const Vec3& scale);
    void AddObject(ColliderRec& r);
    void RebuildBody(BodyRec& b);
    void RemoveBody(BodyRec& b);
    void ApplyForces(BodyRec& b, float dt);
    bool WriteBack();  // false when no dynamic body is awake
    // Sleeping bodies whose boxes meet the box of something on `layer` that moved, came or went.
    void WakeAround(const btVector3& mn, const btVector3& mx, int layer);
    void WakeAround(const btCollisionObject& o, int layer);
    void WakeAll();

    // Triggers.
    void FindTriggerContacts();
    // `onlyMoved`: only the colliders (other than triggers) that moved since the last search, and the
    // bodies; `layers`: the layer trees that can hold any of those (the bodies' tree is always searched).
    void SearchAll(ColliderRec& trigger, bool onlyMoved, std::uint32_t layers);
    void SearchAround(const btCollisionObject& mover);
    void Confirm(std::uint64_t key, ColliderRec& a, ColliderRec& b);
    bool Touching(const btCollisionObject& a, const btCollisionObject& b) const;  // two standalone objects
    void MarkMoved(ColliderRec& r);
    std::uint64_t Consider(const ColliderRec& trigger, const ColliderRec& other) const;
    void Deliver();

    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    BodyPairBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::uint32_t nextSerial = 1;
    std::uint32_t matrixVersion = 0;
    bool bodiesChanged = false;
    std::vector<BodyRec*> sleepers;   // dynamic bodies asleep after the last step (some woken since)
    std::uint32_t sleeperLayers = 0;  // the layers of those bodies, as of the last step

    LayerTrees layerTrees;                       // what a trigger searches, filed as of the last search
    std::unordered_set<std::uint64_t> touching;  // trigger pairs overlapping after the last search
    std::unordered_set<std::uint64_t> found;     // pairs confirmed in this search
    std::vector<std::uint64_t> doubtful;         // pairs of touching with a side that moved
    std::vector<ColliderRec*> triggerRecs;       // the trigger colliders standing alone in Bullet
    std::vector<ColliderRec*> movedList;         // colliders that moved since the last search (null: gone)
    std::vector<TriggerEvent> events;
    std::vector<const btCollisionObject*> candidates;
};

}  // namespace detail
}  // namespace engine
