#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/hull_box.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rounded_touch.h"

namespace engine {
namespace detail {
namespace {

// A dynamic body slower than these (metres and radians a second) for kSleepAfter seconds sleeps.
constexpr float kSleepSpeed = 0.3f;
constexpr float kSleepTurn = 0.5f;
// Bullet's two seconds kept a dead monster's parts awake long after they lay still: nearly all the
// awake parts were under both speeds, waiting out the time. Slower than 0.3 m/s a body covers at
// most 15 cm in half a second; a thrown part is that slow at the top of its flight for a few
// hundredths of a second only.
constexpr float kSleepAfter = 0.5f;
// Without it a small hull touching the ground at one point, or rounded by its margin, spins or rolls
// on for ever and never sleeps.
constexpr float kRollingFriction = 0.05f;

btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}
btTransform PoseOf(const Collider& c) {
    const Transform& t = c.transform();
    // Most colliders sit at their transform's origin, which needs no matrix of their own.
    const Vec3 at = c.center() == Vec3(0.0f) ? t.origin() : t.TransformPoint(c.center());
    return btTransform(ToBt(t.rotation()), ToBt(at));
}

bool Near(const btTransform& a, const btTransform& b) {
    constexpr btScalar kPosition = 1e-4f;
    constexpr btScalar kRotation = 1e-6f;  // 1 - |dot| of the quaternions
    if ((a.getOrigin() - b.getOrigin()).length2() > kPosition * kPosition)
        return false;
    return 1.0f - std::abs(a.getRotation().dot(b.getRotation())) < kRotation;
}

int Group(int layer) {
    return static_cast<int>(1u << layer);
}
int MaskOf(int layer) {
    return static_cast<int>(CollisionMatrix::Mask(layer));
}
int LayerOf(const Component& c) {
    return std::clamp(c.gameObject()->layer(), 0, 31);
}

bool SameAncestors(const std::vector<const Transform*>& ancestors, const Transform& t) {
    std::size_t i = 0;
    for (const Transform* p = t.parent(); p; p = p->parent(), ++i) {
        if (i == ancestors.size() || ancestors[i] != p)
            return false;
    }
    return i == ancestors.size();
}

void KeepAncestors(std::vector<const Transform*>& ancestors, const Transform& t) {
    ancestors.clear();
    for (const Transform* p = t.parent(); p; p = p->parent())
        ancestors.push_back(p);
}

bool Alive(const Collider& c) {
    return c.isActiveAndEnabled() && !c.gameObject()->IsDestroying();
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Only pairs with a dynamic body need Bullet's contact pipeline; trigger overlaps are found apart.
struct DynamicPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (IsTriggerObject(a) || IsTriggerObject(b))
            return false;
        return a->getUserIndex() == kBodyRec || b->getUserIndex() == kBodyRec;
    }
};

// The objects whose boxes in the broadphase's tree meet [mn, mx]. The tree's boxes are grown by a
// margin; a standalone collider's own box is current and must meet too (a dynamic body's is from
// before Bullet's last step moved it, so the grown box is all there is to go by).
struct AabbCollector : btBroadphaseAabbCallback {
    AabbCollector(std::vector<const btCollisionObject*>& o, const btVector3& lo, const btVector3& hi)
        : out(o), mn(lo), mx(hi) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderRec &&
            !TestAabbAgainstAabb2(mn, mx, proxy->m_aabbMin, proxy->m_aabbMax))
            return true;
        out.push_back(o);
        return true;
    }
    std::vector<const btCollisionObject*>& out;
    btVector3 mn, mx;
};

// Confirms a real overlap for a pair whose bounding boxes meet; for a body's compound it also
// tells which of its children touch.
struct OverlapProbe : btCollisionWorld::ContactResultCallback {
    explicit OverlapProbe(const btCollisionObject* b) : body(b) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f)
            return 0.0f;
        touching = true;
        if (body) {
            int child =
                w0->getCollisionObject() == body ? index0 : (w1->getCollisionObject() == body ? index1 : -1);
            if (child >= 0 && std::find(children.begin(), children.end(), child) == children.end())
                children.push_back(child);
        }
        return 0.0f;
    }
    const btCollisionObject* body;
    bool touching = false;
    std::vector<int> children;
};

// Where a ray from `origin` along the unit `dir` enters and leaves a box (entering at 0 at the
// earliest); false when it misses the box or the box is behind it.
bool Crossing(const Vec3& origin, const Vec3& dir, const btVector3& mn, const btVector3& mx, float& enter,
              float& exit) {
    enter = 0.0f;
    exit = Physics::kInfinity;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            if (origin[i] < mn[i] || origin[i] > mx[i])
                return false;
            continue;
        }
        float t0 = (mn[i] - origin[i]) / dir[i];
        float t1 = (mx[i] - origin[i]) / dir[i];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    return true;
}

// How far along the ray it leaves the box; negative when it misses it.
float ExitDistance(const Vec3& origin, const Vec3& dir, const btVector3& mn, const btVector3& mx) {
    float enter = 0.0f, exit = 0.0f;
    return Crossing(origin, dir, mn, mx, enter, exit) ? exit : -1.0f;
}

// A shape the ray enters its box this far beyond the nearest hit so far is not tested: its hit could
// only be further (Bullet's ray test against a hull stops within millimetres of the surface).
constexpr float kBeyondNearest = 0.05f;

struct NearestHit : btCollisionWorld::RayResultCallback {
    // Bullet's convex ray test reports no hit on a shape the ray starts inside, which is what a ray
    // from within a trigger volume or a body needs.
    NearestHit(std::uint32_t m, bool t, const Vec3& o, const Vec3& d, float l)
        : mask(m), triggers(t), origin(o), dir(d), length(l) {
        // The filter below replaces Bullet's group test; keep both open so that test never refuses.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }

    bool Accept(const ColliderRec& r) const {
        const Collider& c = *r.collider;
        if ((mask & (1u << LayerOf(c))) == 0)
            return false;
        if (c.isTrigger() && !triggers)
            return false;
        return Alive(c);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kColliderRec && o->getUserIndex() != kBodyRec)
            return false;
        // The tree's boxes reach well beyond a still collider's; its own box is current (a body's
        // reaches a little beyond the body).
        float enter = 0.0f, exit = 0.0f;
        if (!Crossing(origin, dir, proxy->m_aabbMin, proxy->m_aabbMax, enter, exit) ||
            enter > m_closestHitFraction * length + kBeyondNearest)
            return false;
        return o->getUserIndex() == kBodyRec || Accept(*static_cast<const ColliderRec*>(o->getUserPointer()));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorldSpace) override {
        if (rr.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        const btCollisionObject* o = rr.m_collisionObject;
        const ColliderRec* r = nullptr;
        if (o->getUserIndex() == kColliderRec) {
            r = static_cast<const ColliderRec*>(o->getUserPointer());
        } else {
            // A compound reports the child it hit as the "triangle index".
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            int child = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
            if (!b->compound || child < 0 || child >= b->compound->getNumChildShapes())
                return m_closestHitFraction;
            r = static_cast<const ColliderRec*>(b->compound->getChildShape(child)->getUserPointer());
            if (!r || !Accept(*r))
                return m_closestHitFraction;
        }
        m_closestHitFraction = rr.m_hitFraction;
        m_collisionObject = o;
        best = r;
        normal = normalInWorldSpace ? rr.m_hitNormalLocal
                                    : o->getWorldTransform().getBasis() * rr.m_hitNormalLocal;
        return rr.m_hitFraction;
    }

    std::uint32_t mask;
    bool triggers;
    Vec3 origin, dir;  // dir of unit length
    float length;      // of the ray cast, to which the hit fractions are
    const ColliderRec* best = nullptr;
    btVector3 normal{0, 0, 0};
};

enum class BoxTest { Apart, Overlap, Unsure };

/// Separating-axis test of two oriented boxes of these half extents: Apart when an axis separates
/// them by more than nothing, Overlap when none does.
bool Separated(const btTransform& ta, const btVector3& a, const btTransform& tb, const btVector3& b) {
    constexpr btScalar kParallel = 1e-6f;  // keeps near-parallel edge axes from a false "apart"
    const btMatrix3x3& ba = ta.getBasis();
    const btMatrix3x3& bb = tb.getBasis();
    btScalar rot[3][3], absRot[3][3], t[3];
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    for (int i = 0; i < 3; ++i) {
        t[i] = d.dot(ba.getColumn(i));
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
            absRot[i][j] = std::abs(rot[i][j]) + kParallel;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (std::abs(t[i]) > a[i] + b[0] * absRot[i][0] + b[1] * absRot[i][1] + b[2] * absRot[i][2])
            return true;
        const btScalar along = t[0] * rot[0][i] + t[1] * rot[1][i] + t[2] * rot[2][i];
        if (std::abs(along) > b[i] + a[0] * absRot[0][i] + a[1] * absRot[1][i] + a[2] * absRot[2][i])
            return true;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a[i1] * absRot[i2][j] + a[i2] * absRot[i1][j];
            const btScalar rb = b[j1] * absRot[i][j2] + b[j2] * absRot[i][j1];
            if (std::abs(t[i2] * rot[i1][j] - t[i1] * rot[i2][j]) > ra + rb)
                return true;
        }
    }
    return false;
}

/// A cheap answer for two boxes. Bullet's narrow phase sees a box as its inner box grown by the
/// margin, corners rounded: inside the full box, around the inner one. So full boxes apart are
/// apart, inner boxes overlapping overlap, and only the rim between needs the narrow phase.
BoxTest QuickBoxTest(const btCollisionObject& x, const btCollisionObject& y) {
    if (x.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        y.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return BoxTest::Unsure;
    const auto& bx = *static_cast<const btBoxShape*>(x.getCollisionShape());
    const auto& by = *static_cast<const btBoxShape*>(y.getCollisionShape());
    const btTransform& tx = x.getWorldTransform();
    const btTransform& ty = y.getWorldTransform();
    if (Separated(tx, bx.getHalfExtentsWithMargin(), ty, by.getHalfExtentsWithMargin()))
        return BoxTest::Apart;
    if (!Separated(tx, bx.getHalfExtentsWithoutMargin(), ty, by.getHalfExtentsWithoutMargin()))
        return BoxTest::Overlap;
    return BoxTest::Unsure;
}

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, about 4 MB written
// through at start-up; past a pool Bullet allocates each one itself. A manifold is 880 bytes and
// level 1 holds at most 48 at once (the later levels' dead parts a few hundred), so a small pool
// keeps the common case off the heap without 400 kB of pool resident for nothing; an algorithm is
// 192 bytes, and a compound's pair makes one per child.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsState::PhysicsState(World& w)
    : world(w), config(PoolSizes()), dispatcher(&config), filter(std::make_unique<DynamicPairFilter>()) {
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bullet keeps the time in a global its bodies read; this is the only dynamics world in use.
    gDeactivationTime = kSleepAfter;
    // Static colliders only move when their transforms do; Sync updates those boxes itself.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    matrixVersion = CollisionMatrix::version();
}

PhysicsState::~PhysicsState() {
    for (auto& b : bodies) {
        if (b->body)
            dynamics->removeRigidBody(b->body.get());
        b->rigidbody->rec_ = nullptr;
    }
    for (auto& r : colliders) {
        if (r->object)
            dynamics->removeCollisionObject(r->object.get());
        r->collider->rec_ = nullptr;
    }
    bodies.clear();
    colliders.clear();
    dynamics.reset();
}

void PhysicsState::Register(Collider& c) {
    if (c.rec_)
        return;
    auto r = std::make_unique<ColliderRec>();
    r->state = this;
    r->collider = &c;
    r->transform = &c.transform();
    r->index = colliders.size();
    r->serial = nextSerial++;
    if (nextSerial == 0)
        nextSerial = 1;
    c.rec_ = r.get();
    colliders.push_back(std::move(r));
}

void PhysicsState::Unregister(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r)
        return;
    Detach(*r);
    for (std::uint64_t key : r->pairs)
        touching.erase(key);
    if (r->moved)
        movedList[r->movedSlot] = nullptr;
    c.rec_ = nullptr;
    const std::size_t i = r->index;
    if (i + 1 != colliders.size()) {
        colliders[i] = std::move(colliders.back());
        colliders[i]->index = i;
    }
    colliders.pop_back();
}

void PhysicsState::Register(Rigidbody& rb) {
    if (rb.rec_)
        return;
    auto b = std::make_unique<BodyRec>();
    b->state = this;
    b->rigidbody = &rb;
    b->index = bodies.size();
    rb.rec_ = b.get();
    bodies.push_back(std::move(b));
    bodiesChanged = true;
}

void PhysicsState::Unregister(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b)
        return;
    RemoveBody(*b);
    std::erase(sleepers, b);
    for (auto& r : colliders) {
        if (r->body == b || r->wanted == b || r->attached == &rb) {
            r->body = r->wanted = nullptr;
            r->attached = nullptr;
            r->dirty = true;
        }
    }
    b->children.clear();
    rb.rec_ = nullptr;
    const std::size_t i = b->index;
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
    }
    bodies.pop_back();
    bodiesChanged = true;
}

void PhysicsState::Detach(ColliderRec& r) {
    if (r.triggerSlot != kNoSlot) {
        ColliderRec* last = triggerRecs.back();
        triggerRecs[r.triggerSlot] = last;
        last->triggerSlot = r.triggerSlot;
        triggerRecs.pop_back();
        r.triggerSlot = kNoSlot;
    }
    if (r.object) {
        if (!r.collider->isTrigger())
            WakeAround(*r.object, r.layer);
        dynamics->removeCollisionObject(r.object.get());
        layerTrees.Remove(r.leaf);
        r.object.reset();
    }
    if (r.body) {
        BodyRec& b = *r.body;
        if (b.compound && r.shape.shape)
            b.compound->removeChildShape(r.shape.shape.get());
        b.children.erase(std::remove(b.children.begin(), b.children.end(), &r), b.children.end());
        b.dirty = true;
        r.body = nullptr;
    }
}

void PhysicsState::Rebuild(ColliderRec& r, BodyRec* into) {
    Detach(r);
    r.shape.Reset();
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    r.version = t.version();
    r.scale = t.lossyScale();
    r.builtScale = glm::abs(r.scale);
    r.layer = LayerOf(c);
    r.dirty = false;
    MarkMoved(r);
    r.wanted = into;
    if (!c.BuildShape(r.shape, glm::abs(r.scale), into != nullptr || c.isTrigger()) || !r.shape.shape) {
        r.shape.Reset();
        return;
    }
    r.shape.shape->setUserPointer(&r);
    r.builtMargin = r.shape.shape->getMargin();
    if (into) {
        r.body = into;
        into->children.push_back(&r);
        into->dirty = true;
    } else {
        AddObject(r);
    }
}

void PhysicsState::AddObject(ColliderRec& r) {
    Collider& c = *r.collider;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(r.shape.shape.get());
    int flags = r.attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setWorldTransform(PoseOf(c));
    r.boxKnown = false;
    o->setUserIndex(kColliderRec);
    o->setUserPointer(&r);
    // Asleep to Bullet, which then leaves its box alone: Sync moves it when its transform moves.
    o->setActivationState(ISLAND_SLEEPING);
    dynamics->addCollisionObject(o.get(), Group(r.layer), MaskOf(r.layer));
    if (!c.isTrigger())
        WakeAround(*o, r.layer);
    r.object = std::move(o);
    if (c.isTrigger()) {
        r.triggerSlot = triggerRecs.size();
        triggerRecs.push_back(&r);
    }
}

void PhysicsState::MarkMoved(ColliderRec& r) {
    if (r.moved)
        return;
    r.moved = true;
    r.movedSlot = movedList.size();
    movedList.push_back(&r);
}

// A hull takes a new scale by scaling the points it has, and its margin by the smallest
// ratio (so the corners' rounding differs a little from a hull built anew): building a new hull, with
// its shrink, for a piece that shrinks a little every frame as it fades costs far more.
bool PhysicsState::Rescale(ColliderRec& r, const Vec3& scale) {
    if ((!r.object && !r.body) || !r.shape.shape || r.shape.shape->getShapeType() != kHullShapeType)
        return false;
    const Vec3 to = glm::max(glm::abs(scale), Vec3(detail::kMinExtent));
    if (glm::any(glm::lessThan(r.builtScale, Vec3(detail::kMinExtent))))
        return false;
    const Vec3 ratio = to / r.builtScale;
    const float least = std::min({ratio.x, ratio.y, ratio.z});
    r.shape.shape->setMargin(std::max(r.builtMargin * least, detail::kMinExtent));
    // After the margin: the scaling recomputes the cached box, margin included.
    r.shape.shape->setLocalScaling(ToBt(ratio));
    r.boxKnown = false;
    r.scale = scale;
    // A body's compound (its box, mass spread and the child's place) is built again around the shape.
    if (r.body)
        r.body->dirty = true;
    return true;
}

void PhysicsState::UpdatePose(ColliderRec& r, std::uint32_t version) {
    const Collider& c = *r.collider;
    r.version = version;
    MarkMoved(r);
    if (r.object) {
        const bool solid = !c.isTrigger() && !sleepers.empty();
        // What rests on it, where it was and where it now is, must fall or be pushed.
        if (solid)
            WakeAround(*r.object, r.layer);
        r.object->setWorldTransform(PoseOf(c));
        MoveBox(r);
        if (solid)
            WakeAround(*r.object, r.layer);
    } else if (r.body) {
        const btTransform local = PoseOf(r.body->rigidbody->transform()).inverse() * PoseOf(c);
        if (!Near(local, r.local))
            r.body->dirty = true;
    }
}

void PhysicsState::MoveBox(ColliderRec& r) {
    btCollisionObject& o = *r.object;
    btVector3& mn = r.boxMin;
    btVector3& mx = r.boxMax;
    r.boxKnown = true;
    const btCollisionShape& shape = *o.getCollisionShape();
    if (shape.getShapeType() == kHullShapeType) {
        // What the hull's getAabb does, without its two calls through the table and three axes at a
        // time (most moves are the animated parts' hulls; every hull made here is a HullShape).
        const auto& hull = static_cast<const HullShape&>(shape);
        HullBox(hull, o.getWorldTransform(), hull.getMargin(), mn, mx);
    } else {
        shape.getAabb(o.getWorldTransform(), mn, mx);
    }
    // As Bullet files every box: grown by the distance at which contacts are kept.
    const btVector3 keep(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    broadphase.MoveStillBox(o.getBroadphaseHandle(), mn - keep, mx + keep);
}

void PhysicsState::WakeAround(const btVector3& mn, const btVector3& mx, int layer) {
    // The sleepers are listed after each step; bodies woken since only make this look at them again.
    // Most moves are of layers no sleeper collides with (a kinematic part near the dead parts).
    if ((CollisionMatrix::Mask(layer) & sleeperLayers) == 0)
        return;
    for (BodyRec* bp : sleepers) {
        btRigidBody* body = bp->body.get();
        if (!body || body->isActive() || !CollisionMatrix::Collides(layer, bp->layer))
            continue;
        const btBroadphaseProxy* h = body->getBroadphaseHandle();
        if (h && TestAabbAgainstAabb2(mn, mx, h->m_aabbMin, h->m_aabbMax))
            body->activate(true);
    }
}

void PhysicsState::WakeAround(const btCollisionObject& o, int layer) {
    if (const btBroadphaseProxy* h = o.getBroadphaseHandle())
        WakeAround(h->m_aabbMin, h->m_aabbMax, layer);
}

void PhysicsState::WakeAll() {
    for (auto& b : bodies) {
        if (b->body)
            b->body->activate(true);
    }
    sleepers.clear();
}

void PhysicsState::RemoveBody(BodyRec& b) {
    if (b.body) {
        b.body->activate(true);
        WakeAround(*b.body, b.layer);
        b.rigidbody->velocity_ = ToVec(b.body->getLinearVelocity());
        dynamics->removeRigidBody(b.body.get());
        layerTrees.Remove(b.leaf);
        b.body.reset();
    }
    b.compound.reset();
}

void PhysicsState::RebuildBody(BodyRec& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    const btVector3 angular = b.body ? b.body->getAngularVelocity() : btVector3(0, 0, 0);
    RemoveBody(b);
    if (rb.isKinematic())
        return;
    const Transform& t = rb.transform();
    const btTransform pose = PoseOf(t);
    const btTransform inverse = pose.inverse();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (ColliderRec* child : b.children) {
        child->local = inverse * PoseOf(*child->collider);
        b.compound->addChildShape(child->local, child->shape.shape.get());
    }
    btVector3 inertia(0, 0, 0);
    if (!b.children.empty())
        b.compound->calculateLocalInertia(rb.mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = pose;
    b.body = std::make_unique<btRigidBody>(info);
    // A body at rest for a while sleeps (Bullet leaves it out of the contact search) until something
    // touches it, pushes it, or moves or takes away what it rests on.
    b.body->setSleepingThresholds(kSleepSpeed, kSleepTurn);
    b.body->setRollingFriction(kRollingFriction);
    b.body->setSpinningFriction(kRollingFriction);
    b.body->setUserIndex(kBodyRec);
    b.body->setUserPointer(&b);
    if (!rb.useGravity())
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.layer = LayerOf(rb);
    dynamics->addRigidBody(b.body.get(), Group(b.layer), MaskOf(b.layer));
    if (!rb.useGravity())
        b.body->setGravity(btVector3(0, 0, 0));
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(angular);
    b.version = t.version();
}

void PhysicsState::Sync() {
    const std::uint32_t mv = CollisionMatrix::version();
    const bool refilter = mv != matrixVersion;
    matrixVersion = mv;
    if (refilter)
        WakeAll();
    if (bodiesChanged) {
        for (auto& r : colliders)
            r->resolve = true;
        bodiesChanged = false;
    }

    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& r = *colliders[i];
        const Collider& c = *r.collider;
        const Transform& t = *r.transform;
        const std::uint32_t version = t.version();
        const bool moved = version != r.version;
        if (r.resolve || (moved && !SameAncestors(r.ancestors, t))) {
            r.resolve = false;
            KeepAncestors(r.ancestors, t);
            Rigidbody* rb = c.attachedRigidbody();
            if (rb && !rb->rec_)
                rb = nullptr;
            if (rb != r.attached) {
                r.attached = rb;
                r.dirty = true;
            }
        }
        BodyRec* into =
            (r.attached && !r.attached->isKinematic() && !c.isTrigger()) ? r.attached->rec_ : nullptr;
        if (into != r.wanted)
            r.dirty = true;
        if (!r.dirty && moved) {
            // Nearly always the very scale it had, which needs no sizes made positive to tell.
            const Vec3 scale = t.lossyScale();
            if (scale != r.scale && glm::abs(scale) != glm::abs(r.scale) && !Rescale(r, scale))
                r.dirty = true;
        }
        if (r.dirty) {
            Rebuild(r, into);
            continue;
        }
        if (moved)
            UpdatePose(r, version);
        const int layer = LayerOf(c);
        if (layer != r.layer || refilter) {
            // What rested on it under the old layer may now fall through.
            if (r.object && !c.isTrigger())
                WakeAround(*r.object, r.layer);
            r.layer = layer;
            MarkMoved(r);
            if (r.object) {
                // Bullet keeps pairs found under the old filter; leaving and rejoining drops them.
                dynamics->removeCollisionObject(r.object.get());
                dynamics->addCollisionObject(r.object.get(), Group(layer), MaskOf(layer));
            }
        }
    }

    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (b.dirty) {
            RebuildBody(b);
            continue;
        }
        if (!b.body)
            continue;
        const Transform& t = b.rigidbody->transform();
        if (t.version() != b.version) {
            // Moved by code since the last step: the body jumps there.
            b.body->setWorldTransform(PoseOf(t));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            dynamics->updateSingleAabb(b.body.get());
            b.body->activate(true);
            b.version = t.version();
        }
        const int layer = LayerOf(*b.rigidbody);
        if (layer != b.layer || refilter) {
            b.layer = layer;
            dynamics->removeRigidBody(b.body.get());
            dynamics->addRigidBody(b.body.get(), Group(layer), MaskOf(layer));
            b.body->activate(true);
        }
    }
}

void PhysicsState::ApplyForces(BodyRec& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    const Vec3 dv = rb.pendingVelocityChange_ + (rb.pendingForce_ / rb.mass() + rb.pendingAcceleration_) * dt;
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingVelocityChange_ = Vec3(0.0f);
    if (!b.body || dv == Vec3(0.0f))
        return;
    b.body->activate(true);
    b.body->setLinearVelocity(b.body->getLinearVelocity() + ToBt(dv));
}

bool PhysicsState::WriteBack() {
    bool any = false;
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.body || !b.body->isActive())
            continue;
        any = true;
        b.rigidbody->velocity_ = ToVec(b.body->getLinearVelocity());
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = b.rigidbody->transform();
        t.SetPositionAndRotation(ToVec(w.getOrigin()), ToQuat(w.getRotation()));
        b.version = t.version();
    }
    return any;
}

void PhysicsState::Step(float dt) {
    if (!(dt > 0.0f))
        return;
    Sync();
    for (auto& b : bodies)
        ApplyForces(*b, dt);
    dynamics->stepSimulation(dt, 0);
    sleepers.clear();
    sleeperLayers = 0;
    for (auto& b : bodies) {
        if (b->body && !b->body->isActive()) {
            sleepers.push_back(b.get());
            sleeperLayers |= 1u << b->layer;
        }
    }
    // The poses written back move the colliders and triggers that ride on dynamic bodies.
    if (WriteBack())
        Sync();
    FindTriggerContacts();
    Deliver();
}

std::uint64_t PhysicsState::Consider(const ColliderRec& trigger, const ColliderRec& other) const {
    if (!Alive(*other.collider))
        return 0;
    if (!CollisionMatrix::Collides(LayerOf(*trigger.collider), LayerOf(*other.collider)))
        return 0;
    // Parts of one body, or of one object without a body, do not trigger each other.
    if (trigger.attached
            ? trigger.attached == other.attached
            : (!other.attached && trigger.collider->gameObject() == other.collider->gameObject()))
        return 0;
    const std::uint64_t key = PairKey(trigger.serial, other.serial);
    return found.count(key) ? 0 : key;
}

void PhysicsState::Confirm(std::uint64_t key, ColliderRec& a, ColliderRec& b) {
    found.insert(key);
    if (!touching.insert(key).second)
        return;
    // Two triggers: the older one's side goes first, whichever of them found the other.
    ColliderRec* first = &a;
    ColliderRec* second = &b;
    if (b.collider->isTrigger() && b.serial < a.serial)
        std::swap(first, second);
    events.push_back(TriggerEvent{key, first->collider, second->collider});
    for (ColliderRec* r : {&a, &b}) {
        r->pairs.push_back(key);
        if (r->pairs.size() >= r->pairsCompactAt) {
            std::sort(r->pairs.begin(), r->pairs.end());
            r->pairs.erase(std::unique(r->pairs.begin(), r->pairs.end()), r->pairs.end());
            std::erase_if(r->pairs, [this](std::uint64_t k) { return !touching.count(k); });
            r->pairsCompactAt = std::max<std::size_t>(8, r->pairs.size() * 2);
        }
    }
}

void PhysicsState::OwnBox(ColliderRec& r, btVector3& mn, btVector3& mx) {
    if (!r.boxKnown) {
        r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), r.boxMin, r.boxMax);
        r.boxKnown = true;
    }
    mn = r.boxMin;
    mx = r.boxMax;
}

void PhysicsState::SearchAll(ColliderRec& r, bool onlyMoved, std::uint32_t layers) {
    btVector3 mn, mx;
    OwnBox(r, mn, mx);
    candidates.clear();
    // The same test as the broadphase's (see AabbCollector) on the trigger search's own trees, whose
    // leaves hold the collision objects.
    const std::uint32_t searched = CollisionMatrix::Mask(LayerOf(*r.collider)) & layers;
    layerTrees.Query(searched, mn, mx, [&](const btDbvtNode* leaf) {
        auto* o = static_cast<const btCollisionObject*>(leaf->data);
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (o->getUserIndex() == kColliderRec &&
            !TestAabbAgainstAabb2(mn, mx, proxy->m_aabbMin, proxy->m_aabbMax))
            return;
        candidates.push_back(o);
    });
    for (const btCollisionObject* o : candidates) {
        if (o == r.object.get())
            continue;
        if (o->getUserIndex() == kColliderRec) {
            auto& other = *static_cast<ColliderRec*>(o->getUserPointer());
            // A moved trigger searched for itself.
            if (onlyMoved && (!other.moved || other.triggerSlot != kNoSlot))
                continue;
            const std::uint64_t key = Consider(r, other);
            if (!key)
                continue;
            if (Touching(*r.object, *o))
                Confirm(key, r, other);
        } else if (o->getUserIndex() == kBodyRec) {
            auto& b = *static_cast<BodyRec*>(o->getUserPointer());
            OverlapProbe probe(o);
            dynamics->contactPairTest(r.object.get(), const_cast<btCollisionObject*>(o), probe);
            for (int child : probe.children) {
                if (child >= b.compound->getNumChildShapes())
                    continue;
                auto* other = static_cast<ColliderRec*>(b.compound->getChildShape(child)->getUserPointer());
                if (!other)
                    continue;
                if (const std::uint64_t key = Consider(r, *other))
                    Confirm(key, r, *other);
            }
        }
    }
}

bool PhysicsState::Touching(const btCollisionObject& a, const btCollisionObject& b) const {
    const BoxTest quick = QuickBoxTest(a, b);
    if (quick != BoxTest::Unsure)
        return quick == BoxTest::Overlap;
    const QuickTouch rounded = QuickRoundedHullTest(a, b);
    if (rounded != QuickTouch::Unsure)
        return rounded == QuickTouch::Overlap;
    OverlapProbe probe(nullptr);
    dynamics->contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), probe);
    return probe.touching;
}

// A collider or body that moved looks for the triggers around it that did not (those that did
// search for themselves).
void PhysicsState::SearchAround(const btCollisionObject& mover) {
    btVector3 mn, mx;
    mover.getCollisionShape()->getAabb(mover.getWorldTransform(), mn, mx);
    candidates.clear();
    AabbCollector collect(candidates, mn, mx);
    broadphase.aabbTest(mn, mx, collect);
    const bool body = mover.getUserIndex() == kBodyRec;
    for (const btCollisionObject* o : candidates) {
        if (o == &mover || o->getUserIndex() != kColliderRec)
            continue;
        auto& trigger = *static_cast<ColliderRec*>(o->getUserPointer());
        if (trigger.moved || trigger.triggerSlot == kNoSlot || !Alive(*trigger.collider))
            continue;
        if (body) {
            auto& b = *static_cast<BodyRec*>(mover.getUserPointer());
            OverlapProbe probe(&mover);
            dynamics->contactPairTest(const_cast<btCollisionObject*>(o),
                                      const_cast<btCollisionObject*>(&mover), probe);
            for (int child : probe.children) {
                if (child >= b.compound->getNumChildShapes())
                    continue;
                auto* other = static_cast<ColliderRec*>(b.compound->getChildShape(child)->getUserPointer());
                if (!other)
                    continue;
                if (const std::uint64_t key = Consider(trigger, *other))
                    Confirm(key, trigger, *other);
            }
            continue;
        }
        auto& other = *static_cast<ColliderRec*>(mover.getUserPointer());
        const std::uint64_t key = Consider(trigger, other);
        if (!key)
            continue;
        if (Touching(*o, mover))
            Confirm(key, trigger, other);
    }
}

void PhysicsState::FindTriggerContacts() {
    found.clear();
    events.clear();

    // Only pairs with a side that moved (or rides a dynamic body, which always may have) can have
    // changed; every other pair in touching stands without a new test.
    doubtful.clear();
    auto doubt = [this](const ColliderRec& r) {
        for (std::uint64_t key : r.pairs) {
            if (touching.count(key))
                doubtful.push_back(key);
        }
    };
    auto file = [this](LayerTrees::Leaf& leaf, int tree, btCollisionObject& o) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        layerTrees.Place(leaf, tree, proxy->m_aabbMin, proxy->m_aabbMax, &o);
    };
    for (ColliderRec* r : movedList) {
        if (!r)
            continue;
        doubt(*r);
        if (r->object)
            file(r->leaf, r->layer, *r->object);
    }
    // A body that was asleep at the last search already and still is has not moved since.
    for (auto& b : bodies) {
        const bool asleepNow = b->body && !b->body->isActive();
        b->searchedStill = asleepNow && b->asleepAtSearch;
        b->asleepAtSearch = asleepNow;
        if (b->body && (!b->searchedStill || !b->leaf.node))
            file(b->leaf, LayerTrees::kBodies, *b->body);
        if (b->searchedStill)
            continue;
        for (ColliderRec* child : b->children)
            doubt(*child);
    }

    // A trigger that moved tests everything its bounding box meets. Pairs of a still trigger and
    // anything else that moved are found from whichever side has fewer to search.
    std::size_t movers = 0, movedTriggers = 0;
    std::uint32_t movedLayers = 0;  // the trees that hold a moved collider other than a trigger
    for (ColliderRec* r : movedList) {
        if (!r || !r->object)
            continue;
        if (r->triggerSlot != kNoSlot) {
            ++movedTriggers;
        } else {
            ++movers;
            movedLayers |= 1u << r->layer;
        }
    }
    for (auto& b : bodies)
        movers += b->body && !b->searchedStill ? 1 : 0;
    const bool fromTriggers = triggerRecs.size() - movedTriggers < movers;
    for (ColliderRec* r : movedList) {
        if (!r || !r->object || !Alive(*r->collider))
            continue;
        if (r->triggerSlot != kNoSlot)
            SearchAll(*r, false, ~0u);
        else if (!fromTriggers)
            SearchAround(*r->object);
    }
    if (fromTriggers) {
        for (ColliderRec* t : triggerRecs) {
            if (!t->moved && Alive(*t->collider))
                SearchAll(*t, true, movedLayers);
        }
    } else {
        for (auto& b : bodies) {
            if (b->body && !b->searchedStill)
                SearchAround(*b->body);
        }
    }

    for (std::uint64_t key : doubtful) {
        if (!found.count(key))
            touching.erase(key);
    }
    for (ColliderRec* r : movedList) {
        if (r)
            r->moved = false;
    }
    movedList.clear();
    // Registration order: the same content gives the same calls in the same order.
    std::sort(events.begin(), events.end(),
              [](const TriggerEvent& x, const TriggerEvent& y) { return x.key < y.key; });
}

namespace {

bool Alive(const Ref<Collider>& c) {
    return c && Alive(*c);
}

/// OnTriggerEnter(other) to the components of self's object and of its body's object.
void Send(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self)
        return;
    std::vector<Ref<Component>> targets;
    GameObject* go = self->gameObject();
    for (auto& comp : go->components())
        targets.emplace_back(comp.get());
    Rigidbody* rb = self->attachedRigidbody();
    if (rb && rb->gameObject() != go) {
        for (auto& comp : rb->gameObject()->components())
            targets.emplace_back(comp.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* comp = ref.Get();
        if (!other)
            return;
        if (comp && comp->isActiveAndEnabled() && !comp->gameObject()->IsDestroying())
            comp->OnTriggerEnter(*other);
    }
}

}  // namespace

void PhysicsState::Deliver() {
    std::vector<TriggerEvent> batch;
    batch.swap(events);
    for (const TriggerEvent& e : batch) {
        // An earlier call may have disabled, deactivated or destroyed one of the two: then this
        // contact is void. Once begun, both sides hear of it.
        if (!Alive(e.a) || !Alive(e.b))
            continue;
        Send(e.a, e.b);
        Send(e.b, e.a);
    }
}

bool PhysicsState::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers) const {
    if (!(maxDistance > 0.0f) || layerMask == 0)
        return false;
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(ray.origin.x) ||
        !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
        return false;
    const Vec3 dir = ray.direction / length;
    // Cast no further than the world's bounds: a long ray would cost precision in the hit distance.
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    const float exit = ExitDistance(ray.origin, dir, mn, mx);
    if (exit < 0.0f)
        return false;
    const float distance = std::min(maxDistance, exit + 1.0f);

    const bool withTriggers = triggers == QueryTriggerInteraction::Collide ||
                              (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * distance);
    NearestHit nearest(layerMask, withTriggers, ray.origin, dir, distance);
    dynamics->rayTest(from, to, nearest);
    if (!nearest.best)
        return false;
    hit.distance = nearest.m_closestHitFraction * distance;
    hit.point = ray.origin + dir * hit.distance;
    const btScalar n = nearest.normal.length();
    hit.normal = n > 0.0f ? ToVec(nearest.normal / n) : -dir;
    hit.collider = nearest.best->collider;
    return true;
}

}  // namespace detail

PhysicsWorld::PhysicsWorld(World& world) : state_(std::make_unique<detail::PhysicsState>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    state_->Step(dt);
}

void PhysicsWorld::SyncTransforms() {
    state_->Sync();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers) const {
    return state_->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

Vec3 PhysicsWorld::gravity() const {
    return detail::ToVec(state_->dynamics->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    state_->dynamics->setGravity(detail::ToBt(gravity));
    state_->WakeAll();
}

std::size_t PhysicsWorld::colliderCount() const {
    return state_->colliders.size();
}

PhysicsWorld& InstallPhysics(Engine& engine) {
    World& world = engine.world();
    if (PhysicsWorld* existing = world.Service<PhysicsWorld>())
        return *existing;
    // The hook owns the physics world. The engine tears its World down before its hooks, so every
    // collider has left by the time the physics world goes, and it never touches the World again.
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld(world));
    world.SetService<PhysicsWorld>(physics.get());
    engine.AddHook(Stage::FixedStep, [physics] { physics->Step(Time::fixedDeltaTime); });
    return *physics;
}

}  // namespace engine
