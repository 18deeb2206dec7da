#pragma once
// The world: every loaded scene plus the persistent one, every game object, the live component lists
// that the frame hooks walk, the routines, deferred destruction, and services other modules register.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Scene;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the running game uses (set by the engine; tests may set their own).
    static World* Current() { return current_; }
    static void SetCurrent(World* w) { current_ = w; }

    Scene& persistentScene() { return *scenes_.front(); }
    /// Scenes in load order, the persistent one first.
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene& CreateScene(std::string name);
    /// Destroys the scene's objects and drops it at the end of the frame.
    void UnloadScene(Scene& scene);
    Scene* FindScene(std::string_view name) const;
    /// The scene new objects go to when none is named. When it unloads, the most recently made scene
    /// still loaded becomes the active one (the persistent scene when no other is left).
    Scene& activeScene() { return *active_; }
    void SetActiveScene(Scene& scene) { active_ = &scene; }

    /// Makes a new active object at the root of `scene` (the active scene when null).
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    /// Makes a new object as the last child of `parent`, in the parent's scene: the same as making it
    /// at the root and then `SetParent(&parent, false)`, without passing through the roots.
    GameObject* CreateObject(std::string name, Transform& parent);
    /// Copies `original` with its subtree: names, tags, layers, active flags, enabled flags, local poses
    /// and every component its registry made, from the same fields. Reference fields that named an
    /// object inside the original name its copy; others keep their object. Under `parent` the copy keeps
    /// the original's local pose; without one it goes to the root of the active scene at the original's
    /// world pose. A component made in code is copied with its registered type's defaults (warning) or,
    /// when its type is not registered, left out (error). Every copied object is in place before the
    /// first Awake.
    GameObject* Clone(GameObject& original, Transform* parent = nullptr);
    /// Sets each object's own active flag without running hooks, then wakes the active ones in order,
    /// so that every object of a load is in place, and found by lookups, before the first Awake.
    /// The objects must be inactive in the hierarchy when called.
    void ActivateTogether(const std::vector<GameObject*>& objects, const std::vector<bool>& active);
    /// Destroys the object and its subtree at the end of the frame.
    void Destroy(GameObject* go);
    /// Destroys one component at the end of the frame.
    void Destroy(Component* c);
    /// Destroys at once, hooks included. Only for objects no frame hook is walking (loaders, teardown).
    void DestroyImmediate(GameObject* go);
    /// Moves a root object into the persistent scene so that scene changes leave it alone.
    void DontDestroyOnLoad(GameObject* go);
    /// Moves the root of `go`'s hierarchy, with everything under it, to the root of `scene`.
    void MoveToScene(GameObject* go, Scene& scene);

    /// The first active object of that name, searching loaded scenes in order, roots depth first.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    RoutineScheduler& routines() { return routines_; }

    // Frame hooks; the engine calls them in the frame order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    size_t objectCount() const { return objects_.size(); }

    /// A module's service by type (physics world, renderer, ...); null when none is registered.
    template <typename T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <typename T>
    void SetService(T* service) {
        if (service)
            services_[std::type_index(typeid(T))] = service;
        else
            services_.erase(std::type_index(typeid(T)));
    }

private:
    friend class GameObject;
    friend class Component;

    // The live components that take one frame hook, in enabling order; may hold nulls.
    struct HookList {
        std::vector<Component*> entries;
        size_t holes = 0;
    };

    /// Takes `go` into the world's list and name index.
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void AddLive(Component* c);
    void RemoveLive(Component* c);
    /// `c`'s type does not override `hook`: leave it, and every later component of its type, out.
    void DropHook(Component* c, FrameHook hook);
    void RemoveFromHook(Component* c, FrameHook hook);
    void AddPendingStart(Component* c);
    void RemovePendingStart(Component* c);
    void Compact(FrameHook hook);
    void CompactWhereHoled(size_t holesPerEntry);
    void MarkDestroying(GameObject* go);
    void Rename(GameObject* go, std::string name);
    /// Whether Find's walk reaches `go`: it and its ancestors active and not dying, its scene loaded.
    bool Searchable(const GameObject& go) const;
    /// Where the walk meets `go`: its scene's place, then its root's, then each child's on the way down.
    std::vector<size_t> WalkPlace(const GameObject& go) const;
    void DestroyNow(GameObject* go);
    template <typename Fn>
    void ForEachLive(FrameHook hook, Fn&& fn);

    static inline World* current_ = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_multimap<std::string_view, GameObject*> named_;  // keys view the objects' own names
    HookList hooks_[kFrameHookCount];         // enabled components of active objects, by hook
    std::vector<std::uint8_t> skippedHooks_;  // by ComponentTypes number: a bit per hook the type lacks
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Scene*> unloadScenes_;
    int walking_ = 0;
    RoutineScheduler routines_;
    std::unordered_map<std::type_index, void*> services_;
};

}  // namespace engine
