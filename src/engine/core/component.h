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

/// The frame hooks the world walks lists for.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr int kFrameHookCount = 3;

class Component : public Object {
public:
    Component();
    ~Component() override;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    /// Turns Update and the other frame hooks on or off (OnEnable / OnDisable follow).
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }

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
    /// A copy of a component starts as one just made (no object, enabled, no record); a type's own
    /// copy constructor copies its values. The registry copies the types registered for it.
    Component(const Component& other);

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
    // The bodies of these three are reached only by a type that does not override the hook (an
    // override never needs to call them); the world then stops calling that hook on the type.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    /// Called by physics when a trigger contact involving this object's colliders begins.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    void SkipHook(FrameHook hook);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool destroying_ = false;
    std::int32_t hookIndex_[kFrameHookCount] = {-1, -1, -1};  // place in the world's list of each hook
    std::int32_t startIndex_ = -1;
    std::uint32_t typeIndex_ = 0;  // ComponentTypes number of the concrete type, given when attached
    std::unique_ptr<ComponentRecord> record_;
};

}  // namespace engine
