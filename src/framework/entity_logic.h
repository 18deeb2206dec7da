#pragma once
// Base of every entity's logic: the component the entity manager adds to an entity's instance and
// drives through the entity hooks. Override the hooks you need and call the base's first.

#include <string>
#include <string_view>

#include "framework/instance_logic.h"
#include "framework/user_data.h"

namespace engine {
class Transform;
}

namespace framework {

class EntityManager;
class EntityGroup;
class InstancePipeline;

class EntityLogic : public InstanceLogic {
public:
    /// What a show binds the logic to (set through InstancePipeline::Bind only).
    struct Binding {
        int id = 0;
        std::string_view assetName;
        std::string_view logicTypeName;
        EntityGroup* group = nullptr;
    };

    /// The manager adds the logic to the instance; a pooled instance that lost it gets a new one.
    static constexpr bool kPartOfPrefab = false;

    /// The serial id the entity is shown under (0 before its first show).
    int Id() const { return id_; }
    const std::string& EntityAssetName() const { return assetName_; }
    /// The name the logic type is registered under.
    const std::string& LogicTypeName() const { return logicTypeName_; }
    EntityGroup* Group() const { return group_; }

protected:
    friend class EntityManager;
    friend class EntityGroup;
    friend class InstancePipeline;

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

private:
    void Bind(const Binding& binding) {
        id_ = binding.id;
        // A pooled instance is mostly bound again to the same asset and logic type.
        if (assetName_ != binding.assetName)
            assetName_.assign(binding.assetName);
        if (logicTypeName_ != binding.logicTypeName)
            logicTypeName_.assign(binding.logicTypeName);
        group_ = binding.group;
    }

    int id_ = 0;
    std::string assetName_;
    std::string logicTypeName_;
    EntityGroup* group_ = nullptr;
    size_t groupIndex_ = 0;  // place in the group's list of shown entities
};

}  // namespace framework
