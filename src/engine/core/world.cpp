/*
 * Owns the scenes and game objects of a run and drives their components through start, the
 * per-frame hooks and destruction. Objects sit in one flat list and in an index by name, while
 * their place in a scene comes from its root list and the transforms' child lists. Destroy and
 * UnloadScene only mark and queue; FlushDestroyed later runs the hooks and frees the memory.
 * Components that go live join one list per frame hook, and each remembers its slot there. Removal
 * during a walk leaves a null in the slot, and the lists are closed up once no walk is running.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/object_cloner.h"
#include "engine/core/scene.h"

namespace engine {

// The persistent scene must stay first in scenes_: UnloadScene and FlushDestroyed fall back to
// scenes_.front() when no other scene can be active. UnloadScene refuses it, so it is never
// erased.
World::World() {
    scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", true));
    active_ = scenes_.front().get();
}

World::~World() {
    // Tear down as a scene change would: every object gets its OnDisable and OnDestroy.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
        // A copy, because DestroyNow takes each root out of the scene's own list.
        std::vector<GameObject*> roots = (*it)->roots();
        for (GameObject* go : roots)
            DestroyNow(go);
    }
    objects_.clear();
    if (current_ == this)
        current_ = nullptr;
}

// The new scene does not become the active one. The reference survives later growth of scenes_,
// since the vector holds pointers, and ends when FlushDestroyed erases the scene.
Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), false));
    return *scenes_.back();
}

void World::UnloadScene(Scene& scene) {
    if (scene.persistent() || scene.unloading_)
        return;
    // Set before anything else: a second call now returns early, and FindScene and the object
    // searches pass the scene over while it waits to be erased.
    scene.unloading_ = true;
    if (active_ == &scene) {
        // New objects must not land in a scene that is going.
        active_ = scenes_.front().get();
        // Newest first. With the persistent scene, A and B loaded and B going, B is skipped and A
        // becomes active; without A the persistent scene stays chosen.
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
            if (!(*it)->persistent() && !(*it)->unloading_) {
                active_ = it->get();
                break;
            }
        }
    }
    // Destroy only marks and queues, so the root list does not change under this loop.
    for (GameObject* go : scene.roots())
        Destroy(go);
    unloadScenes_.push_back(&scene);
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_) {
        if (!s->unloading_ && s->name() == name)
            return s.get();
    }
    return nullptr;
}

// Takes ownership and enters the object in both indexes. worldIndex_ must equal its slot in
// objects_, and named_ must hold it under its current name; Rename and DestroyNow rely on both.
GameObject* World::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->worldIndex_ = static_cast<std::int32_t>(objects_.size());
    objects_.push_back(std::move(go));
    named_.emplace(raw->name(), raw);
    return raw;
}

GameObject* World::CreateObject(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : *active_;
    GameObject* raw = Adopt(std::make_unique<GameObject>(*this, target, std::move(name)));
    target.AddRoot(raw);
    return raw;
}

// Links the transform to the parent by hand, so the object never enters the scene's root list, and
// takes the parent's scene from the start.
GameObject* World::CreateObject(std::string name, Transform& parent) {
    GameObject* raw =
        Adopt(std::make_unique<GameObject>(*this, *parent.gameObject().scene(), std::move(name)));
    Transform& t = raw->transform();
    t.parent_ = &parent;
    parent.children_.push_back(&t);
    t.MarkDirty();
    // Active on its own, it is active in the hierarchy only under an active parent.
    raw->HierarchyActiveChanged(true);
    return raw;
}

GameObject* World::Clone(GameObject& original, Transform* parent) {
    return ObjectCloner(*this).Clone(original, parent);
}

// Works in two passes: every activeSelf_ is set before the first Activate, so an Awake that looks
// at another object of the group sees its final flag. `active` needs an entry for each object.
void World::ActivateTogether(const std::vector<GameObject*>& objects, const std::vector<bool>& active) {
    std::vector<Ref<GameObject>> refs;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->activeSelf_ = active[i];
        refs.emplace_back(objects[i]);
    }
    // An Awake may deactivate, move or destroy a later object: check each one as its turn comes.
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (go && !go->IsDestroying() && go->activeInHierarchy())
            go->Activate();
    }
}

void World::Rename(GameObject* go, std::string name) {
    // The same name again (a load sets the name it made the object with) leaves the index as it is;
    // finding an object there among many namesakes is the cost.
    if (go->name() == name)
        return;
    // The entry is looked up under the old name, so it has to go before name_ changes. Namesakes
    // share a key, hence the search for this very pointer.
    auto [first, last] = named_.equal_range(go->name());
    named_.erase(std::find_if(first, last, [go](const auto& entry) { return entry.second == go; }));
    go->name_ = std::move(name);
    named_.emplace(go->name(), go);
}

// Flags the whole subtree at once, so a later Destroy of a descendant is ignored: it goes with its
// ancestor.
void World::MarkDestroying(GameObject* go) {
    go->destroying_ = true;
    for (Transform* c : go->transform().children())
        MarkDestroying(&c->gameObject());
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroying_)
        return;
    MarkDestroying(go);
    destroyObjects_.push_back(go);
}

// Queued as a Ref, because the component's object may be destroyed before the queue is flushed.
void World::Destroy(Component* c) {
    if (!c || c->destroying_)
        return;
    c->destroying_ = true;
    destroyComponents_.emplace_back(c);
}

// Runs the hooks and frees the object before returning, so the caller must not use `go`
// afterwards.
void World::DestroyImmediate(GameObject* go) {
    if (!go)
        return;
    MarkDestroying(go);
    DestroyNow(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (go)
        MoveToScene(go, persistentScene());
}

void World::MoveToScene(GameObject* go, Scene& scene) {
    if (!go)
        return;
    // A child is not split from its parent: whichever object is passed, the root above it is what
    // moves.
    GameObject& r = go->transform().root()->gameObject();
    if (r.scene_ == &scene)
        return;
    // Has to come before r.MoveToScene, while scene_ still names the list that holds the root.
    r.scene_->RemoveRoot(&r);
    r.MoveToScene(&scene);
    scene.AddRoot(&r);
}

namespace {

// Walks depth first, parents before children, by scene, root and child order, until `visit`
// returns true. An inactive or dying object hides its whole subtree. The lists are iterated in
// place, so `visit` must not change the hierarchy.
template <typename Visit>
GameObject* Search(const std::vector<std::unique_ptr<Scene>>& scenes, Visit&& visit) {
    struct Walker {
        Visit& visit;
        GameObject* Walk(GameObject* go) {
            if (!go->activeSelf() || go->IsDestroying())
                return nullptr;
            if (visit(go))
                return go;
            for (Transform* c : go->transform().children()) {
                if (GameObject* found = Walk(&c->gameObject()))
                    return found;
            }
            return nullptr;
        }
    } walker{visit};
    for (auto& s : scenes) {
        if (s->unloading())
            continue;
        for (GameObject* root : s->roots()) {
            if (GameObject* found = walker.Walk(root))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

// Asks from the object upwards what Search checks on the way down. The two must agree, or Find's
// answer would depend on how many namesakes there are.
bool World::Searchable(const GameObject& go) const {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& at = t->gameObject();
        if (!at.activeSelf() || at.IsDestroying())
            return false;
    }
    return !go.scene()->unloading();
}

// The object's position in Search's order, as indexes from the scene down: the third child of the
// second root in the first scene gives {0, 1, 2}. Comparing two places as vectors gives the walk
// order, as a parent {0, 1} is a prefix of its child {0, 1, 0} and so sorts before it.
std::vector<size_t> World::WalkPlace(const GameObject& go) const {
    auto placeIn = [](const auto& list, const auto* item) {
        return static_cast<size_t>(std::find(list.begin(), list.end(), item) - list.begin());
    };
    std::vector<size_t> place;
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent())
        place.push_back(placeIn(t->parent()->children(), t));
    place.push_back(placeIn(go.scene()->roots(), &t->gameObject()));
    const Scene* scene = go.scene();
    place.push_back(static_cast<size_t>(
        std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; }) -
        scenes_.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

GameObject* World::Find(std::string_view name) const {
    // Only the objects of that name can match: of those the walk would reach, the one it meets first.
    // Past a handful of namesakes, walking is cheaper than placing them all.
    constexpr size_t kMostToPlace = 8;
    auto [first, last] = named_.equal_range(name);
    GameObject* found = nullptr;
    std::vector<size_t> foundPlace;
    size_t placed = 0;
    for (auto it = first; it != last; ++it) {
        GameObject* go = it->second;
        if (!Searchable(*go))
            continue;
        if (!found) {
            found = go;
            continue;
        }
        // The first candidate is not counted, so the tenth searchable namesake makes `placed` 9
        // and switches to the walk.
        if (++placed > kMostToPlace)
            return Search(scenes_, [&](GameObject* g) { return g->name() == name; });
        // The first candidate's place is worked out only once there is a rival; a unique name
        // costs no placing at all.
        if (foundPlace.empty())
            foundPlace = WalkPlace(*found);
        std::vector<size_t> place = WalkPlace(*go);
        if (place < foundPlace) {
            found = go;
            foundPlace = std::move(place);
        }
    }
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return Search(scenes_, [&](GameObject* go) { return go->tag() == tag; });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    Search(scenes_, [&](GameObject* go) {
        if (go->tag() == tag)
            out.push_back(go);
        // Never a match, so that Search goes through everything instead of stopping at the first
        // hit.
        return false;
    });
    return out;
}

// Appends the component to each hook list its type has not dropped. Bit h of the type's mask
// stands for hook h, and a type beyond the end of the table has dropped none.
void World::AddLive(Component* c) {
    const std::uint8_t skipped = c->typeIndex_ < skippedHooks_.size() ? skippedHooks_[c->typeIndex_] : 0;
    for (int h = 0; h < kFrameHookCount; ++h) {
        if (skipped & (1u << h))
            continue;
        HookList& list = hooks_[h];
        c->hookIndex_[h] = static_cast<std::int32_t>(list.entries.size());
        list.entries.push_back(c);
    }
}

void World::RemoveLive(Component* c) {
    for (int h = 0; h < kFrameHookCount; ++h)
        RemoveFromHook(c, static_cast<FrameHook>(h));
}

// The mask holds for the whole type, but only `c` leaves the list now. Others of its type already
// listed stay until they are removed themselves; those going live later are not added.
void World::DropHook(Component* c, FrameHook hook) {
    if (c->typeIndex_ >= skippedHooks_.size())
        skippedHooks_.resize(c->typeIndex_ + 1, 0);
    skippedHooks_[c->typeIndex_] |= static_cast<std::uint8_t>(1u << static_cast<int>(hook));
    RemoveFromHook(c, hook);
}

void World::RemoveFromHook(Component* c, FrameHook hook) {
    const int h = static_cast<int>(hook);
    if (c->hookIndex_[h] < 0)
        return;
    HookList& list = hooks_[h];
    // Nulled rather than erased: the other components' hookIndex_ and a walk in progress both
    // count on entries keeping their slots.
    list.entries[static_cast<size_t>(c->hookIndex_[h])] = nullptr;
    c->hookIndex_[h] = -1;
    ++list.holes;
    // Closes up once more than half the list is holes: 6 of 10 does it, 5 of 10 does not.
    if (walking_ == 0 && list.holes * 2 > list.entries.size())
        Compact(hook);
}

void World::Compact(FrameHook hook) {
    const int h = static_cast<int>(hook);
    std::vector<Component*>& entries = hooks_[h].entries;
    // Entries before the first hole keep their places.
    size_t out = static_cast<size_t>(std::find(entries.begin(), entries.end(), nullptr) - entries.begin());
    // Slides the survivors down in order and rewrites their slots: [A, null, B, null, C] starts
    // with out at 1, puts B in 1 and C in 2, and is cut to 3.
    for (size_t i = out; i < entries.size(); ++i) {
        Component* c = entries[i];
        if (!c)
            continue;
        c->hookIndex_[h] = static_cast<std::int32_t>(out);
        entries[out++] = c;
    }
    entries.resize(out);
    hooks_[h].holes = 0;
}

void World::CompactWhereHoled(size_t holesPerEntry) {
    // Holes cost the walks little and keep the order; closing them costs a pass over the list.
    for (int h = 0; h < kFrameHookCount; ++h) {
        // With 4 holes per entry the limit is a quarter: of 40 entries, 11 holes compact the list
        // and 10 do not.
        if (hooks_[h].holes * holesPerEntry > hooks_[h].entries.size())
            Compact(static_cast<FrameHook>(h));
    }
}

void World::AddPendingStart(Component* c) {
    if (c->startIndex_ >= 0)
        return;
    c->startIndex_ = static_cast<std::int32_t>(pendingStart_.size());
    pendingStart_.push_back(c);
}

void World::RemovePendingStart(Component* c) {
    if (c->startIndex_ < 0)
        return;
    // Leaves a null so the later entries' startIndex_ stay right; RunStarts skips it.
    pendingStart_[static_cast<size_t>(c->startIndex_)] = nullptr;
    c->startIndex_ = -1;
}

template <typename Fn>
void World::ForEachLive(FrameHook hook, Fn&& fn) {
    // A counter rather than a flag, so a walk started inside another does not allow compaction
    // while the outer one still goes by index.
    ++walking_;
    // Components enabled during the walk are appended and wait for the next walk.
    const std::vector<Component*>& entries = hooks_[static_cast<int>(hook)].entries;
    // The length is fixed here and entries are read by index, since an append during the walk may
    // reallocate the vector.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = entries[i];
        if (c && c->started_)
            fn(c);
    }
    --walking_;
    if (walking_ == 0)
        CompactWhereHoled(4);
}

void World::RunStarts() {
    // Start may enable more components; their Start runs in the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // The batch has left pendingStart_, so its old indexes must go: RemovePendingStart
            // would otherwise null another component's slot in the new list.
            if (c)
                c->startIndex_ = -1;
        }
        for (Component* c : batch) {
            if (c && c->live_ && !c->started_) {
                // Set before the call, so a component queued again from within its own Start is
                // not started twice.
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void World::RunFixedUpdate() {
    RunStarts();
    ForEachLive(FrameHook::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void World::RunUpdate() {
    RunStarts();
    ForEachLive(FrameHook::Update, [](Component* c) { c->Update(); });
}

// Runs no Starts: a component first enabled during Update is passed over here, as it is not
// started yet.
void World::RunLateUpdate() {
    ForEachLive(FrameHook::LateUpdate, [](Component* c) { c->LateUpdate(); });
}

void World::DestroyNow(GameObject* go) {
    if (go->activeInHierarchy())
        go->Deactivate();
    // Children go first, so that an OnDestroy never sees a parent half torn down.
    while (!go->transform().children().empty()) {
        // Each call detaches the child it destroys, which is what ends this loop. Children go last
        // to first.
        DestroyNow(&go->transform().children().back()->gameObject());
    }
    for (auto& c : go->components_) {
        routines_.StopAll(c.get());
        RemovePendingStart(c.get());
        RemoveLive(c.get());
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    // A separate pass, so that handles to the object and its components still resolve during every
    // OnDestroy above.
    for (auto& c : go->components_) {
        routines_.StopAll(c.get());  // OnDestroy may have started one
        c->InvalidateHandle();
    }
    go->InvalidateHandle();
    auto [first, last] = named_.equal_range(go->name());
    named_.erase(std::find_if(first, last, [go](const auto& entry) { return entry.second == go; }));
    go->transform().DetachFromParent();
    // Read only now, because destroying children or running hooks may have moved this object to
    // another slot.
    std::int32_t index = go->worldIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[static_cast<size_t>(index)]);
    if (static_cast<size_t>(index) + 1 != objects_.size()) {
        // The last object fills the gap: taking slot 1 out of 5 moves the object in slot 4 there
        // and sets its worldIndex_ to 1. The order of objects_ therefore means nothing.
        objects_[static_cast<size_t>(index)] = std::move(objects_.back());
        objects_[static_cast<size_t>(index)]->worldIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out first, so that components destroyed by the hooks below land in a fresh list
        // for the next round.
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c)
                continue;
            GameObject* go = c->owner_;
            if (go->destroying_)
                continue;  // goes with its object
            routines_.StopAll(c);
            RemovePendingStart(c);
            if (c->live_) {
                c->live_ = false;
                RemoveLive(c);
                c->OnDisable();
            }
            if (c->awoken_)
                c->OnDestroy();
            routines_.StopAll(c);
            c->InvalidateHandle();
            auto& list = go->components_;
            list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
            ++go->componentsVersion_;
        }
        std::vector<Ref<GameObject>> objects;
        // Refs, because a queued child may also go with a parent queued after it; its Ref then
        // gives null and it is not destroyed twice.
        for (GameObject* go : destroyObjects_)
            objects.emplace_back(go);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get())
                DestroyNow(go);
        }
    }
    if (!unloadScenes_.empty()) {
        std::vector<Scene*> scenes;
        scenes.swap(unloadScenes_);
        for (Scene* s : scenes) {
            std::vector<GameObject*> left = s->roots();  // objects moved in after the unload began
            for (GameObject* go : left)
                DestroyNow(go);
            if (active_ == s)
                active_ = scenes_.front().get();
            // Last, once the scene's remaining roots are gone, since destroying a root takes it
            // out of its scene's list.
            std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
        }
    }
    if (walking_ == 0)
        CompactWhereHoled(4);
}

}  // namespace engine
