#pragma once
// Base of entity and form logic: the component on one instance of an asset that its manager binds
// and drives through the hooks. It holds what both kinds share: being available from the show or
// open until the hide or close, visibility, and the hooks of the same shape.

#include "engine/core/component.h"
#include "framework/user_data.h"

namespace engine {
class Transform;
}

namespace framework {

class InstanceLogic : public engine::Component {
public:
    /// True from the show or open until the hide or close.
    bool Available() const { return available_; }
    bool Visible() const;
    /// Shows or hides the instance's object while it is available.
    void SetVisible(bool visible);
    engine::Transform& CachedTransform() const { return transform(); }

protected:
    /// Once per instance and logic: when the instance is made, or given a new logic.
    virtual void OnInit(const UserDataPtr& userData);
    /// When the instance goes back to its pool.
    virtual void OnRecycle();
    /// Every frame while shown or open (and not paused), in the framework stage.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

    /// Available, with the object active: the base of the show and open hooks.
    void Appear();
    /// The object inactive and no longer available: the base of the hide and close hooks.
    void Disappear();

private:
    bool available_ = false;
};

}  // namespace framework
