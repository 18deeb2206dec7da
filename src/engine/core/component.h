#pragma once
// Base of every behaviour attached to a game object. Override the hooks you need; the world calls
// them in the frame order written down in engine.cpp.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;
struct ComponentRecord;
template <typename T>
class ComponentCast;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Turns Update and the other frame hooks on or off (OnEnable / OnDisable follow).
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// The type name content files use for this component ("" for code-only components).
    virtual std::string TypeName() const { return {}; }
    /// How the registry made this component (null for components made in code).
    const ComponentRecord* record() const { return record_.get(); }

protected:
    friend class GameObject;
    friend class World;
    friend class ComponentRegistry;
    friend class ObjectCloner;
    friend class SceneLoader;
    template <typename T>
    friend class ComponentCast;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    /// Called by physics when a trigger contact involving this object's colliders begins.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool destroying_ = false;
    std::int32_t liveIndex_ = -1;
    std::int32_t startIndex_ = -1;
    std::uint32_t typeIndex_ = 0;  // ComponentTypes number of the concrete type, given when attached
    std::unique_ptr<ComponentRecord> record_;
};

}  // namespace engine
