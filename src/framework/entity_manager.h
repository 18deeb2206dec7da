#pragma once
// The entity manager: entities shown by serial id in groups, each a prefab instance under its
// group's root with a logic component added. A show completes on a later frame (OnInit for a new
// instance, OnShow, then a show-success or show-failure event); a hide is immediate (children
// first) and returns the instance to the group's pool. Attached children follow their parent's
// transform.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/entity_group.h"
#include "framework/entity_logic.h"
#include "framework/entity_logic_registry.h"
#include "framework/instance_pipeline.h"
#include "framework/instance_request.h"
#include "framework/user_data.h"

namespace engine {
class SceneLoader;
class Transform;
class World;
}  // namespace engine

namespace framework {

class EventPool;
class ResourceManager;

class EntityManager {
public:
    EntityManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                  EventPool& events);
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    /// Adds a group and its root object. False when a group of that name exists.
    bool AddEntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                        float instanceExpireTime, int priority);
    bool HasEntityGroup(std::string_view name) const { return groups_.count(name) != 0; }
    EntityGroup* GetEntityGroup(std::string_view name) const;

    /// Shows an entity with the logic registered under `logicTypeName`. Faults (unknown group or
    /// logic, an id in use, a missing asset) come back as a show-failure event.
    void ShowEntity(int entityId, std::string_view logicTypeName, std::string_view entityAssetName,
                    std::string_view entityGroupName, int priority, UserDataPtr userData = {});
    template <typename T>
    void ShowEntity(int entityId, std::string_view entityAssetName, std::string_view entityGroupName,
                    int priority, UserDataPtr userData = {}) {
        static const std::string unregistered = typeid(T).name();
        std::string_view name = EntityLogicRegistry::Instance().NameOf(typeid(T));
        if (name.empty())
            name = unregistered;
        Show(
            entityId, name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, entityAssetName,
            entityGroupName, priority, std::move(userData));
    }

    /// Hides a shown entity (its attached children first) or drops a loading one.
    void HideEntity(int entityId, UserDataPtr userData = {});
    void HideEntity(EntityLogic& entity, UserDataPtr userData = {}) {
        HideEntity(entity.Id(), std::move(userData));
    }
    void HideAllLoadedEntities(UserDataPtr userData = {});
    void HideAllLoadingEntities();

    bool HasEntity(int entityId) const;
    EntityLogic* GetEntity(int entityId) const;
    bool IsLoadingEntity(int entityId) const;
    std::vector<EntityLogic*> GetAllLoadedEntities() const;
    int EntityCount() const { return shownCount_; }
    int LoadingEntityCount() const { return infos_.QueuedCount(); }

    /// Attaches a shown child to a shown parent under `parentTransform` (the parent's own transform
    /// when null; it must belong to the parent). A child attached elsewhere is detached first.
    bool AttachEntity(int childEntityId, int parentEntityId, engine::Transform* parentTransform = nullptr,
                      UserDataPtr userData = {});
    /// The same with a path of child names under the parent ("Arm/Hand").
    bool AttachEntity(int childEntityId, int parentEntityId, std::string_view parentTransformPath,
                      UserDataPtr userData = {});
    bool DetachEntity(int childEntityId, UserDataPtr userData = {});
    void DetachChildEntities(int parentEntityId, UserDataPtr userData = {});
    EntityLogic* GetParentEntity(int childEntityId) const;
    std::vector<EntityLogic*> GetChildEntities(int parentEntityId) const;

    /// Completes due shows, then runs OnUpdate of every shown entity in show order.
    void Update(float elapseSeconds, float realElapseSeconds);
    /// Hides everything (isShutdown true) and releases the pools.
    void Shutdown();

private:
    enum class State { Loading, Shown };
    /// A show: its request, then the shown entity's place among the others.
    struct Info : InstanceRequest {
        State state = State::Loading;
        std::string logicName;
        std::type_index logicType = typeid(void);
        EntityLogicRegistry::Create create;
        EntityGroup* group = nullptr;
        EntityInstanceObject* instance = nullptr;
        engine::Ref<EntityLogic> logic;
        Info* parent = nullptr;
        std::vector<Info*> children;
        size_t shownIndex = 0;
    };
    using IdMap = std::unordered_map<int, Info*>;

    void Show(int entityId, std::string_view logicName, std::type_index logicType,
              EntityLogicRegistry::Create create, std::string_view asset, std::string_view groupName,
              int priority, UserDataPtr userData);
    /// A show that failed before it had a record.
    void Fail(int entityId, std::string_view logicName, std::string_view asset, std::string_view group,
              const std::string& error, const UserDataPtr& userData);
    /// A show that failed: its record is released, then the failure event fired.
    void Fail(Info& info, std::string error);
    /// Completes a due show; false while it still waits.
    bool Complete(Info& info);
    /// Puts an acquired instance on show and runs its hooks.
    void Shown(Info& info, const AcquiredInstance<EntityLogic>& got);
    /// The logic a pooled instance keeps when it is of the show's type, else a new one made for it.
    EntityLogic* LogicFor(const Info& info, engine::GameObject& instance, EntityLogic* pooled,
                          std::string& error);
    void InternalHide(Info& info, const UserDataPtr& userData, bool isShutdown);
    void Detach(Info& child, const UserDataPtr& userData);
    Info* Find(int entityId) const;
    void ReleaseInfo(Info* info);
    void MapInsert(int id, Info* info);
    void MapErase(int id);
    void Trace(std::string_view op, const Info& info) const;

    engine::World& world_;
    EventPool& events_;
    engine::Ref<engine::GameObject> root_;
    std::map<std::string, std::unique_ptr<EntityGroup>, std::less<>> groups_;

    InstancePipeline pipeline_;
    InstanceRequests<Info> infos_;  // the loading ones queued
    IdMap byId_;
    std::vector<IdMap::node_type> spareNodes_;  // reused map nodes: steady shows and hides allocate nothing
    std::vector<Info*> shown_;                  // show order; null where an entity was hidden
    int shownCount_ = 0;
    bool shutDown_ = false;
};

}  // namespace framework
