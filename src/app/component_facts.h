#pragma once
// The components the bot's eyes ask an object about (its colliders, its rigidbody, its renderer, its
// animator), read once with dynamic_cast and kept while the object's list of components stays the
// same: a later look compares the object's components' version instead of casting each of them
// again, and only once in a look (a look changes nothing in the world).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace app {

struct ComponentFacts {
    std::vector<const engine::Collider*> colliders;  // all of them, enabled or not
    const engine::Rigidbody* body = nullptr;         // the first, as GetComponent finds it
    const engine::MeshRenderer* renderer = nullptr;  // the first, as GetComponent finds it
    const engine::Animator* animator = nullptr;      // the first, as GetComponent finds it
    // What a look noted here: the look's number, the monster it found at or above this object (and
    // that monster's facts), and how far this object's points can be from the monster's origin: a
    // point x in this object's own space lies within reachOffset + reachScale * |x| of it, in the
    // monster's own units.
    std::uint64_t monsterLook = 0;
    const engine::GameObject* monster = nullptr;
    ComponentFacts* monsterFacts = nullptr;
    std::uint64_t reachLook = 0;  // the look that noted the reach (only looks at all monsters need it)
    float reachOffset = 0.0f;
    float reachScale = 1.0f;
    // On a monster: the look that last judged it, whether its origin is on the screen then (not
    // worth judging limb by limb), and if not, the look that gathered its parts, how far the
    // farthest of their mesh middles can be from its origin, and whether none of them could be on
    // the screen.
    std::uint64_t judgedLook = 0;
    bool onScreen = false;
    std::uint64_t partsLook = 0;
    float partsReach = 0.0f;
    bool offScreen = false;
    // The same for the meshes of an object's children, against the object's own origin (measured
    // only when its monster may reach the screen).
    std::uint64_t childrenLook = 0;
    float childrenReach = 0.0f;
    std::uint64_t childrenJudged = 0;
    bool childrenOffScreen = false;
};

class ComponentFactsCache {
public:
    /// Starts a look: each object's components are compared again the first time it is asked for.
    void NextLook() { ++look_; }
    /// The number of the look under way (1 for the first).
    std::uint64_t look() const { return look_; }
    /// The facts of `go`, read anew when its components are not the ones read last time. The
    /// pointers are good until the world next lets go of a destroyed component or object, so ask
    /// again in each look rather than keeping them. A component destroyed on its own counts until
    /// then too (GetComponent would skip it at once; the game destroys components only with their
    /// objects). The facts stay in place while the cache lives.
    ComponentFacts& Of(const engine::GameObject& go) {
        // Inline, as most questions in a look are about an object already asked about in it.
        const std::uint32_t index = go.HandleIndex();
        if (index < entries_.size()) {
            Entry* entry = entries_[index].get();
            if (entry && entry->checked == look_ && entry->generation == go.HandleGeneration())
                return entry->facts;
        }
        return Check(go);
    }

private:
    struct Entry {
        bool read = false;
        std::uint32_t generation = 0;         // the object's handle generation when read
        std::uint32_t componentsVersion = 0;  // the object's components' version when read
        std::uint64_t checked = ~0ull;        // the look that last compared the components (none yet)
        ComponentFacts facts;
    };
    ComponentFacts& Check(const engine::GameObject& go);
    static bool Same(const Entry& entry, const engine::GameObject& go);
    static void Read(Entry& entry, const engine::GameObject& go);

    // The entries by the object's handle index. The handle table reuses its slots, so this stays as
    // long as the most objects and components alive at once, and a slot's new object is told apart
    // by its generation. Each entry on its own, so that adding entries leaves the facts handed out
    // earlier in place.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t look_ = 0;
};

}  // namespace app
