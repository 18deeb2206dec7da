#pragma once
// Base of every entity's logic: the component the entity manager adds to an entity's instance and
// drives through the entity hooks. Override the hooks you need and call the base's first.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "framework/user_data.h"

namespace engine {
class Transform;
}

namespace framework {

class EntityManager;
class EntityGroup;
class InstancePipeline;

class EntityLogic : public engine::Component {
public:
    /// What a show binds the logic to (set through InstancePipeline::Bind only).
    struct Binding {
        int id = 0;
        std::string_view assetName;
        std::string_view logicTypeName;
        EntityGroup* group = nullptr;
    };

    /// The serial id the entity is shown under (0 before its first show).
    int Id() const { return id_; }
    const std::string& EntityAssetName() const { return assetName_; }
    /// The name the logic type is registered under.
    const std::string& LogicTypeName() const { return logicTypeName_; }
    EntityGroup* Group() const { return group_; }
    /// True from the show until the hide.
    bool Available() const { return available_; }
    bool Visible() const;
    /// Shows or hides the entity's object while it is available.
    void SetVisible(bool visible);
    engine::Transform& CachedTransform() const { return transform(); }

protected:
    friend class EntityManager;
    friend class EntityGroup;
    friend class InstancePipeline;

    /// Once per instance and logic type: when the instance is made, or reused with a new logic.
    virtual void OnInit(const UserDataPtr& userData);
    /// When the instance goes back to its group's pool.
    virtual void OnRecycle();
    /// Base: available and visible.
    virtual void OnShow(const UserDataPtr& userData);
    /// Base: hidden and no longer available.
    virtual void OnHide(bool isShutdown, const UserDataPtr& userData);
    /// A child entity was attached to this one.
    virtual void OnAttached(EntityLogic& childEntity, engine::Transform& parentTransform,
                            const UserDataPtr& userData);
    virtual void OnDetached(EntityLogic& childEntity, const UserDataPtr& userData);
    /// This entity was attached to a parent. Base: moves under `parentTransform`, keeping its world pose.
    virtual void OnAttachTo(EntityLogic& parentEntity, engine::Transform& parentTransform,
                            const UserDataPtr& userData);
    /// Base: moves back under its group's root, keeping its world pose.
    virtual void OnDetachFrom(EntityLogic& parentEntity, const UserDataPtr& userData);
    /// Every frame while shown, in the framework stage.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);

private:
    void Bind(const Binding& binding);

    int id_ = 0;
    std::string assetName_;
    std::string logicTypeName_;
    EntityGroup* group_ = nullptr;
    size_t groupIndex_ = 0;  // place in the group's list of shown entities
    bool available_ = false;
};

}  // namespace framework
