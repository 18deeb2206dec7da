#pragma once
// The components the bot's eyes ask an object about (its colliders, its rigidbody, its renderer, its
// animator), read once with dynamic_cast and kept while the object's list of components stays the
// same: a later look compares the components' handles instead of casting each of them again, and
// only once in a look (a look changes nothing in the world).

#include <cstdint>
#include <deque>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace app {

struct ComponentFacts {
    std::vector<const engine::Collider*> colliders;  // all of them, enabled or not
    const engine::Rigidbody* body = nullptr;         // the first, as GetComponent finds it
    const engine::MeshRenderer* renderer = nullptr;  // the first, as GetComponent finds it
    const engine::Animator* animator = nullptr;      // the first, as GetComponent finds it
    // What a look noted here: the look's number and the monster it found above this object.
    std::uint64_t monsterLook = 0;
    const engine::GameObject* monster = nullptr;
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
    ComponentFacts& Of(const engine::GameObject& go);

private:
    struct Handle {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    struct Entry {
        bool read = false;
        std::uint32_t generation = 0;  // the object's handle generation when read
        std::uint64_t checked = 0;     // the look that last compared the components
        std::vector<Handle> components;
        ComponentFacts facts;
    };
    static bool Same(const Entry& entry, const engine::GameObject& go);
    static void Read(Entry& entry, const engine::GameObject& go);

    // The entries by the object's handle index (1 + the place in entries_; 0 for none). The handle
    // table reuses its slots, so this stays as long as the most objects and components alive at
    // once, and a slot's new object is told apart by its generation. A deque, so that adding entries
    // leaves the facts handed out earlier in place.
    std::vector<std::uint32_t> entryOf_;
    std::deque<Entry> entries_;
    std::uint64_t look_ = 0;
};

}  // namespace app
