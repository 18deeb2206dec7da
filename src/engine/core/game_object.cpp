/*
 * Decides when an object's components wake, go live and go quiet. An object is active only while
 * its own flag and those of its ancestors are set, so a change compares that state before and
 * after, then walks the subtree running hooks. Component flags record progress: awoken_ lets Awake
 * run once, and live_ goes with membership of the world's live list.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(world), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    world_.Rename(this, std::move(name));
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_)
            return false;
    }
    return true;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and type index are set before Awake, because the hook may already look up sibling
    // components through its owner.
    raw->owner_ = this;
    raw->typeIndex_ = ComponentTypes::IndexOf(*raw);
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // On an inactive object the component is only stored; Activate wakes it later.
    if (destroying_ || !activeInHierarchy())
        return raw;
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, or toggled the object so that Activate
    // already made it live, so everything is tested again.
    if (raw->enabled_ && !raw->live_ && !raw->destroying_ && activeInHierarchy()) {
        raw->live_ = true;
        world_.AddLive(raw);
        raw->OnEnable();
        if (!raw->started_)
            world_.AddPendingStart(raw);
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Read before the flag flips: under an inactive parent both readings are false and no hooks
    // run.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    HierarchyActiveChanged(wasActive);
}

void GameObject::HierarchyActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive)
        return;
    if (now)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    // Hooks may add components or change the hierarchy: index loops, re-checked each step.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_ || !activeInHierarchy())
            continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->live_ && activeInHierarchy()) {
            // Set before OnEnable, so a nested Activate from the hook does not enable it twice.
            c->live_ = true;
            world_.AddLive(c);
            c->OnEnable();
            if (!c->started_)
                world_.AddPendingStart(c);
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        if (child.activeSelf_ && activeInHierarchy())
            child.Activate();
    }
}

void GameObject::Deactivate() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Done for disabled components too, not just live ones.
        world_.routines().StopAll(c);
        if (c->live_) {
            c->live_ = false;
            world_.RemoveLive(c);
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // A child with its own flag off was inactive already, so its subtree is skipped.
        if (child.activeSelf_)
            child.Deactivate();
    }
}

void GameObject::MoveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_.children())
        c->gameObject().MoveToScene(scene);
}

}  // namespace engine
