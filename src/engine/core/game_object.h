#pragma once
// A node of a scene: name, tag, layer, active flag, a transform and the components it owns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activates or deactivates this object; hooks run for every object whose effective state changes.
    void SetActive(bool active);
    /// True once Destroy has been called on this object or an ancestor (it goes at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    /// Adds a component; it wakes (Awake, OnEnable) at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component made elsewhere (a registry factory).
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->destroying_)
                continue;
            if (T* t = ComponentCast<T>::From(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_) {
            if (c->destroying_)
                continue;
            if (T* t = ComponentCast<T>::From(c.get()))
                out.push_back(t);
        }
    }
    /// This object's component or the nearest ancestor's.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        const Transform* from = &transform_;
        if (!includeInactive) {
            // Below the topmost inactive object everything is inactive in the hierarchy: start above it.
            for (const Transform* t = &transform_; t; t = t->parent()) {
                if (!t->gameObject().activeSelf_)
                    from = t->parent();
            }
        }
        for (const Transform* t = from; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        }
        return nullptr;
    }
    /// This object's component or the first in its subtree, depth first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        return FindInSubtree<T>(includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Goes up each time a component joins this object or leaves its list (a destroyed one leaves when
    /// the world lets go of it, at the end of the frame), and stays put otherwise: with the object's
    /// handle it tells whether the list is still the one seen before, without walking it.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    // Below an object active in the hierarchy, a child is active in it when its own flag is set.
    template <typename T>
    T* FindInSubtree(bool includeInactive) const {
        if (T* c = GetComponent<T>())
            return c;
        for (Transform* child : transform_.children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeSelf_)
                continue;
            if (T* c = go.FindInSubtree<T>(includeInactive))
                return c;
        }
        return nullptr;
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        CollectInSubtree(out, includeInactive);
    }
    template <typename T>
    void CollectInSubtree(std::vector<T*>& out, bool includeInactive) const {
        GetComponents(out);
        for (Transform* child : transform_.children()) {
            const GameObject& go = child->gameObject();
            if (includeInactive || go.activeSelf_)
                go.CollectInSubtree(out, includeInactive);
        }
    }
    Component* Attach(std::unique_ptr<Component> c);
    /// Runs enable or disable hooks on this subtree after the effective active state may have changed.
    void HierarchyActiveChanged(bool wasActive);
    void Activate();
    void Deactivate();
    void MoveToScene(Scene* scene);

    World& world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    std::int32_t worldIndex_ = -1;
    std::uint32_t componentsVersion_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
