#pragma once
// What the autoplay bot sees of the world, the way a player's eyes would: the living monsters' body
// parts on screen, each with how much a hit on it is worth, and where the gun's aim point is.

#include <cstdint>
#include <vector>

#include "app/component_facts.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class GameObject;
struct Mesh;
class MeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace app {

class ScreenProjection;

struct SeenPart {
    const engine::GameObject* part = nullptr;
    const engine::GameObject* monster = nullptr;  // the object the part moves with
    engine::Vec3 world{0.0f};                     // the middle of the part's mesh
    engine::Vec2 screen{0.0f};
    float distance = 0.0f;  // from the camera
    int value = 1;          // 3 a heart, 2 a part that can be knocked off, 1 any other
};

class MonsterSpotter {
public:
    /// Parts of living monsters in front of `camera` and inside the screen: active objects on the
    /// "Monster" layer with an enabled collider and a mesh, still held by a monster (an animated
    /// ancestor; a part torn off has lost it) and not thrown loose by the physics. What it learnt of
    /// the objects' components is kept for the next look.
    std::vector<SeenPart> See(const engine::World& world, const engine::Camera& camera);
    /// The same through `projection`, made of `camera` as it is now and of the screen's size.
    std::vector<SeenPart> See(const engine::World& world, const engine::Camera& camera,
                              const ScreenProjection& projection);
    /// The same, but when the part `following` is among them, only it and those of its monster's
    /// parts worth the most of the monster's parts on the screen (in the same order): the eyes of a
    /// player who stays on one monster look for its best spot, and no further. When `following` is
    /// null or not on the screen, all of them.
    std::vector<SeenPart> See(const engine::World& world, const engine::Camera& camera,
                              const ScreenProjection& projection, const engine::GameObject* following);
    /// How much a hit on a part of this name is worth (by the part names the monsters' models use).
    static int PartValue(const engine::GameObject& part);
    /// The first active "ArmPoint" (the gun's aim reference), or null when no gun is up.
    static const engine::GameObject* FindArmPoint(const engine::World& world);

private:
    // An object on the monster layer with a live renderer, and the facts of the monster above it
    // whose reach covers its mesh (null when none does: it is looked at in full whatever happens).
    struct Candidate {
        const engine::GameObject* part = nullptr;
        ComponentFacts* above = nullptr;
        ComponentFacts* parent = nullptr;    // set with `above`
        const engine::Mesh* mesh = nullptr;  // set with `above`: the renderer's
    };
    void NoteMonster(const engine::Transform& object, ComponentFacts& facts) {
        if (facts.monsterLook != facts_.look())
            FindMonster(object, facts);
    }
    void FindMonster(const engine::Transform& object, ComponentFacts& facts);
    void NoteReach(const engine::Transform& object, ComponentFacts& facts);
    // Whether the monsters above the candidates, and their limbs, could reach the screen.
    void Judge(const ScreenProjection& projection);
    // The monster `candidate` is seen as a part of, with the mesh whose middle is aimed at, or null
    // when it is no part to be seen (no live collider, thrown loose, no mesh, no monster above it;
    // with `judged`, the projection Judge was given in this look, also when passed over with its
    // monster or limb).
    const engine::GameObject* PartOf(const Candidate& candidate, const ScreenProjection* judged,
                                     const engine::Mesh*& mesh);
    static bool Place(const engine::GameObject& part, const engine::Mesh& mesh,
                      const ScreenProjection& projection, SeenPart& p);
    // The parts See gives while `following`, of `monster`, is on the screen, into `seen`.
    void SeeFollowed(const engine::GameObject& following, const engine::GameObject& monster,
                     const ScreenProjection& projection, const engine::Vec3& eye,
                     std::vector<SeenPart>& seen);
    // The renderers of `world` on `layer`, in the order of the live list, gathered anew only when
    // the list changed since the last look or the look is of another world or layer.
    const std::vector<const engine::MeshRenderer*>& OnLayer(const engine::World& world, int layer);

    ComponentFactsCache facts_;
    size_t lastSeen_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<ComponentFacts*> monsters_;
    // What may be a part of the monster followed, in a look, with its worth: where in `placed_` it
    // was placed once looked at (-1 before), and whether it is a part of that monster on the screen.
    struct Held {
        const Candidate* candidate = nullptr;
        int value = 1;
        int placed = -1;
        bool shown = false;
    };
    std::vector<Held> held_;
    std::vector<SeenPart> placed_;
    // What OnLayer gathered, and the list's counts of changes and removals and its length then, the
    // world and the layer it was for.
    std::vector<const engine::MeshRenderer*> onLayer_;
    std::uint64_t onLayerChanges_ = 0;
    std::uint64_t onLayerRemovals_ = 0;
    std::size_t onLayerListed_ = 0;
    const engine::World* onLayerWorld_ = nullptr;
    int onLayerLayer_ = -1;
};

}  // namespace app
