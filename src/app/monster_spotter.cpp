#include "app/monster_spotter.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/screen_projection.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/live_list.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

// The part names all start alike; what follows tells them apart.
constexpr int kMostWorth = 3;  // a heart's
constexpr std::string_view kPartPrefix = "Monster_";
// A thousandth more on a monster's reach, for the rounding of its own sums.
constexpr float kReachRoom = 1.001f;

// The most the matrix's turn and scale lengthen any vector: the square root of the largest
// eigenvalue of A^T A (A the upper 3x3), which no row sum of |A^T A| falls short of (Gershgorin).
// Exact for a turn with any scales, and for an even scale under any turns.
float Stretch(const engine::Mat4& m) {
    const glm::dvec3 x(m[0]), y(m[1]), z(m[2]);
    const double xy = std::abs(glm::dot(x, y)), xz = std::abs(glm::dot(x, z)), yz = std::abs(glm::dot(y, z));
    const double rows =
        std::max({glm::dot(x, x) + xy + xz, xy + glm::dot(y, y) + yz, xz + yz + glm::dot(z, z)});
    return static_cast<float>(std::sqrt(rows));
}

bool HasLiveCollider(const ComponentFacts& facts) {
    for (const engine::Collider* c : facts.colliders) {
        if (c->enabled() && !c->isTrigger())
            return true;
    }
    return false;
}

}  // namespace

// By the length of what follows the prefix first, so that a name is held against the few of its
// length only: hearts "5", "6", "9", "17", "18_1", "19"; parts that can be knocked off "2", "3",
// "4", "11".
int MonsterSpotter::PartValue(const engine::GameObject& part) {
    const std::string_view name = part.name();
    if (!name.starts_with(kPartPrefix))
        return 1;
    const std::string_view rest = name.substr(kPartPrefix.size());
    switch (rest.size()) {
        case 1:
            switch (rest[0]) {
                case '5':
                case '6':
                case '9':
                    return kMostWorth;
                case '2':
                case '3':
                case '4':
                    return 2;
                default:
                    return 1;
            }
        case 2:
            if (rest == "17" || rest == "19")
                return kMostWorth;
            return rest == "11" ? 2 : 1;
        case 4:
            return rest == "18_1" ? kMostWorth : 1;
        default:
            return 1;
    }
}

// Notes in `facts` (those of `object`, not yet noted in this look) the nearest object from it up with an
// enabled Animator. The parts of one monster share their ancestors, so each ancestor's answer is noted
// for the rest of the look.
void MonsterSpotter::FindMonster(const engine::Transform& object, ComponentFacts& facts) {
    facts.monsterLook = facts_.look();
    if (facts.animator && facts.animator->enabled()) {
        facts.monster = &object.gameObject();
        facts.monsterFacts = &facts;
        return;
    }
    const engine::Transform* parent = object.parent();
    if (!parent) {
        facts.monster = nullptr;
        facts.monsterFacts = nullptr;
        return;
    }
    ComponentFacts& above = facts_.Of(parent->gameObject());
    NoteMonster(*parent, above);  // as deep as the hierarchy
    facts.monster = above.monster;
    facts.monsterFacts = above.monsterFacts;
}

// Notes in `facts` (those of `object`, held by the monster noted in this look) how far the object's
// points can be from that monster's origin, once a look.
void MonsterSpotter::NoteReach(const engine::Transform& object, ComponentFacts& facts) {
    if (facts.reachLook == facts_.look())
        return;
    facts.reachLook = facts_.look();
    if (facts.monsterFacts == &facts) {
        facts.reachOffset = 0.0f;
        facts.reachScale = 1.0f;
        return;
    }
    // Below the monster, so with a parent, itself held by the monster and noted in this look.
    const engine::Transform& parent = *object.parent();
    ComponentFacts& above = facts_.Of(parent.gameObject());
    NoteReach(parent, above);
    // A point x in this object's space is at p + R S x in its parent's (position, rotation, scale),
    // so no farther than |p| + max|S| |x| from the parent's origin whatever the rotations are.
    const engine::Vec3 s = object.localScale();
    facts.reachOffset = above.reachOffset + above.reachScale * glm::length(object.localPosition());
    facts.reachScale = above.reachScale * std::max(std::max(std::abs(s.x), std::abs(s.y)), std::abs(s.z));
}

// An object's layer is set as it is made, before its renderer first joins the list, and the list
// names live renderers only: while it has not changed, the renderers on the layer are the same.
const std::vector<const engine::MeshRenderer*>& MonsterSpotter::OnLayer(const engine::World& world,
                                                                        int layer) {
    using List = engine::LiveList<engine::MeshRenderer>;
    const std::uint64_t changes = List::Changes();
    const bool same = onLayerWorld_ == &world && onLayerLayer_ == layer;
    if (same && onLayerChanges_ == changes)
        return onLayer_;
    // With none gone since, the renderers gathered are still the first ones listed: only those
    // that joined after them are new.
    const std::vector<engine::MeshRenderer*>& live = engine::MeshRenderer::Live();
    std::size_t from = 0;
    if (same && onLayerRemovals_ == List::Removals() && onLayerListed_ <= live.size())
        from = onLayerListed_;
    else
        onLayer_.clear();
    for (auto it = live.begin() + static_cast<std::ptrdiff_t>(from), end = live.end(); it != end; ++it) {
        const engine::MeshRenderer* renderer = *it;
        if (renderer && renderer->gameObject()->layer() == layer &&
            &renderer->gameObject()->world() == &world)
            onLayer_.push_back(renderer);
    }
    onLayerWorld_ = &world;
    onLayerLayer_ = layer;
    onLayerChanges_ = changes;
    onLayerRemovals_ = List::Removals();
    onLayerListed_ = live.size();
    return onLayer_;
}

std::vector<SeenPart> MonsterSpotter::See(const engine::World& world, const engine::Camera& camera) {
    return See(world, camera,
               ScreenProjection(camera, static_cast<float>(engine::Screen::width()),
                                static_cast<float>(engine::Screen::height())));
}

const engine::GameObject* MonsterSpotter::PartOf(const Candidate& candidate, const ScreenProjection* judged,
                                                 const engine::Mesh*& mesh) {
    const engine::GameObject& go = *candidate.part;
    if (judged && candidate.above && candidate.above->offScreen)
        return nullptr;
    // Of a monster across the screen's edge, the same for the meshes under the object's parent,
    // from the parent's origin: most limbs of such a monster are off the screen.
    if (judged && candidate.above && !candidate.above->onScreen) {
        ComponentFacts& parent = *candidate.parent;
        if (parent.childrenJudged != facts_.look()) {
            parent.childrenJudged = facts_.look();
            const engine::Mat4& toWorld = go.transform().parent()->localToWorldMatrix();
            parent.childrenOffScreen = judged->Misses(engine::Vec3(toWorld[3]),
                                                      Stretch(toWorld) * parent.childrenReach * kReachRoom);
        }
        if (parent.childrenOffScreen)
            return nullptr;
    }
    ComponentFacts& facts = facts_.Of(go);
    if (!HasLiveCollider(facts) || (facts.body && !facts.body->isKinematic()))
        return nullptr;
    // The object's first renderer draws its mesh (engine::ObjectMesh).
    mesh = facts.renderer ? facts.renderer->mesh().get() : nullptr;
    if (!mesh)
        return nullptr;
    // Its monster: itself when animated, else the one above its parent, noted already.
    if (facts.animator && facts.animator->enabled())
        return &go;
    if (candidate.above)
        return candidate.above->monster;
    NoteMonster(go.transform(), facts);
    return facts.monster;
}

// The middle of `mesh` on `part`, in the world and on the screen, into `p`; false when it is not on
// the screen.
bool MonsterSpotter::Place(const engine::GameObject& part, const engine::Mesh& mesh,
                           const ScreenProjection& projection, SeenPart& p) {
    p.part = &part;
    p.world = part.transform().TransformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
    const engine::Vec3 screen = projection.ToScreen(p.world);
    if (!projection.OnScreen(screen))
        return false;
    p.screen = engine::Vec2(screen.x, screen.y);
    return true;
}

// The objects that may be parts of `monster` are gathered first with their worth (told by the name),
// and looked at from the most valuable down until some are on the screen: those below them are
// never asked about their components nor placed, but for the part followed.
void MonsterSpotter::SeeFollowed(const engine::GameObject& following, const engine::GameObject& monster,
                                 const ScreenProjection& projection, const engine::Vec3& eye,
                                 std::vector<SeenPart>& seen) {
    held_.clear();
    placed_.clear();
    for (const Candidate& candidate : candidates_) {
        // A part held by another monster is one of its own or that monster's: not the one followed.
        if (candidate.above && candidate.above->monster != &monster && candidate.part != &monster)
            continue;
        held_.push_back({&candidate, PartValue(*candidate.part)});
    }
    auto look = [&](Held& h) {
        h.placed = static_cast<int>(placed_.size());
        SeenPart& p = placed_.emplace_back();
        const engine::Mesh* mesh = nullptr;
        h.shown = PartOf(*h.candidate, nullptr, mesh) == &monster &&
                  Place(*h.candidate->part, *mesh, projection, p);
    };
    int best = 0;
    for (int value = kMostWorth; value > 0 && best == 0; --value) {
        for (Held& h : held_) {
            if (h.value != value)
                continue;
            look(h);
            if (h.shown)
                best = value;
        }
    }
    for (Held& h : held_) {
        if (h.value != best && h.candidate->part != &following)
            continue;
        if (h.placed < 0)
            look(h);
        if (!h.shown)
            continue;
        SeenPart& p = placed_[static_cast<size_t>(h.placed)];
        p.monster = &monster;
        p.distance = glm::length(p.world - eye);
        p.value = h.value;
        seen.push_back(p);
    }
}

std::vector<SeenPart> MonsterSpotter::See(const engine::World& world, const engine::Camera& camera,
                                          const ScreenProjection& projection) {
    return See(world, camera, projection, nullptr);
}

// Notes on each monster above the candidates whether its origin is on the screen (then it is not
// worth judging limb by limb, nor passed over: its sphere holds a point on the screen whatever its
// reach), and if not, whether its meshes all lie off the screen, and the same for the meshes under
// each parent, from the parent's origin.
void MonsterSpotter::Judge(const ScreenProjection& projection) {
    const std::uint64_t look = facts_.look();
    monsters_.clear();
    for (const Candidate& candidate : candidates_) {
        if (!candidate.above)
            continue;
        ComponentFacts& monster = *candidate.above;
        if (monster.judgedLook != look) {
            monster.judgedLook = look;
            const engine::Mat4& toWorld = monster.monster->transform().localToWorldMatrix();
            monster.onScreen = projection.Holds(engine::Vec3(toWorld[3]), 0.0f);
            monster.offScreen = false;
        }
        if (monster.onScreen)
            continue;
        ComponentFacts& parentFacts = *candidate.parent;
        const engine::Transform& t = candidate.part->transform();
        NoteReach(*t.parent(), parentFacts);
        const engine::Vec3 s = t.localScale();
        const float scale = std::max(std::max(std::abs(s.x), std::abs(s.y)), std::abs(s.z));
        const engine::Vec3 middle = (candidate.mesh->boundsMin + candidate.mesh->boundsMax) * 0.5f;
        const float fromParent = glm::length(t.localPosition()) + scale * glm::length(middle);
        const float reach = parentFacts.reachOffset + parentFacts.reachScale * fromParent;
        if (parentFacts.childrenLook != look) {
            parentFacts.childrenLook = look;
            parentFacts.childrenReach = fromParent;
        } else {
            parentFacts.childrenReach = std::max(parentFacts.childrenReach, fromParent);
        }
        if (monster.partsLook != look) {
            monster.partsLook = look;
            monster.partsReach = reach;
            monsters_.push_back(&monster);
        } else {
            monster.partsReach = std::max(monster.partsReach, reach);
        }
    }
    // A monster whose origin and meshes all lie off the screen is passed over whole, without
    // reading its parts' components or making their world matrices fresh after the animation moved
    // them.
    for (ComponentFacts* monster : monsters_) {
        const engine::Mat4& toWorld = monster->monster->transform().localToWorldMatrix();
        const engine::Vec3 centre(toWorld[3]);
        const float radius = Stretch(toWorld) * monster->partsReach * kReachRoom;
        monster->offScreen = projection.Misses(centre, radius);
    }
}

std::vector<SeenPart> MonsterSpotter::See(const engine::World& world, const engine::Camera& camera,
                                          const ScreenProjection& projection,
                                          const engine::GameObject* following) {
    std::vector<SeenPart> seen;
    seen.reserve(lastSeen_);
    const int monsterLayer = engine::Layers::NameToLayer("Monster");
    if (monsterLayer < 0)
        return seen;
    facts_.NextLook();
    const engine::Vec3 eye = camera.transform().position();

    // Each object on the monster layer with a live renderer, with the monster above its parent.
    candidates_.clear();
    // Parts under one parent mostly follow each other: its facts, already noted, serve the next one.
    const engine::Transform* lastParent = nullptr;
    ComponentFacts* lastParentFacts = nullptr;
    for (const engine::MeshRenderer* renderer : OnLayer(world, monsterLayer)) {
        const engine::GameObject& go = *renderer->gameObject();
        if (!renderer->isActiveAndEnabled() || go.IsDestroying())
            continue;
        candidates_.push_back({&go, nullptr, nullptr, nullptr});
        // The monster above the object's parent holds the object too, whatever the object's own
        // components say. Its mesh is this renderer's when the renderer is the object's first
        // component (so its first renderer, as the parts have it); any other object is looked at
        // in full.
        const engine::Transform* parent = go.transform().parent();
        const engine::Mesh* mesh = renderer->mesh().get();
        if (!parent || !mesh || go.components().front().get() != renderer)
            continue;
        if (parent != lastParent) {
            lastParent = parent;
            lastParentFacts = &facts_.Of(parent->gameObject());
            NoteMonster(*parent, *lastParentFacts);
        }
        if (!lastParentFacts->monster)
            continue;
        candidates_.back().above = lastParentFacts->monsterFacts;
        candidates_.back().parent = lastParentFacts;
        candidates_.back().mesh = mesh;
    }

    // Once the part followed is on the screen, the other monsters' parts are not worked out (nor
    // is whether they could reach the screen).
    const engine::GameObject* only = nullptr;
    if (following) {
        for (const Candidate& candidate : candidates_) {
            if (candidate.part != following)
                continue;
            const engine::Mesh* mesh = nullptr;
            const engine::GameObject* monster = PartOf(candidate, nullptr, mesh);
            SeenPart p;
            if (monster && Place(*candidate.part, *mesh, projection, p))
                only = monster;
            break;
        }
    }
    if (only) {
        SeeFollowed(*following, *only, projection, eye, seen);
        lastSeen_ = seen.size();
        return seen;
    }
    Judge(projection);
    for (const Candidate& candidate : candidates_) {
        const engine::Mesh* mesh = nullptr;
        const engine::GameObject* monster = PartOf(candidate, &projection, mesh);
        if (!monster)
            continue;
        SeenPart p;
        if (!Place(*candidate.part, *mesh, projection, p))
            continue;
        p.monster = monster;
        p.distance = glm::length(p.world - eye);
        p.value = PartValue(*candidate.part);
        seen.push_back(p);
    }
    lastSeen_ = seen.size();
    return seen;
}

const engine::GameObject* MonsterSpotter::FindArmPoint(const engine::World& world) {
    const engine::GameObject* arm = world.Find("ArmPoint");
    return arm && arm->activeInHierarchy() ? arm : nullptr;
}

}  // namespace app
