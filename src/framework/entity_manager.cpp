#include "framework/entity_manager.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/entity_events.h"
#include "framework/event_pool.h"
#include "framework/log.h"
#include "framework/resource_manager.h"

namespace framework {

EntityManager::EntityManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                             EventPool& events)
    : world_(world), loader_(loader), resources_(resources), events_(events) {
    root_ = world_.CreateObject("[Entities]", &world_.persistentScene());
}

EntityManager::~EntityManager() {
    Shutdown();
}

bool EntityManager::AddEntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                                   float instanceExpireTime, int priority) {
    if (HasEntityGroup(name))
        return false;
    engine::GameObject* root = world_.CreateObject("[EntityGroup " + name + "]", &world_.persistentScene());
    if (engine::GameObject* all = root_.Get())
        root->transform().SetParent(&all->transform(), false);
    auto group = std::make_unique<EntityGroup>(name, instanceAutoReleaseInterval, instanceCapacity,
                                               instanceExpireTime, priority, root);
    groups_.emplace(std::move(name), std::move(group));
    return true;
}

EntityGroup* EntityManager::GetEntityGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second.get();
}

EntityManager::Info* EntityManager::Find(int entityId) const {
    auto it = byId_.find(entityId);
    return it == byId_.end() ? nullptr : it->second;
}

bool EntityManager::HasEntity(int entityId) const {
    Info* i = Find(entityId);
    return i && i->state == State::Shown;
}

EntityLogic* EntityManager::GetEntity(int entityId) const {
    Info* i = Find(entityId);
    return i && i->state == State::Shown ? i->logic.Get() : nullptr;
}

bool EntityManager::IsLoadingEntity(int entityId) const {
    Info* i = Find(entityId);
    return i && i->state == State::Loading;
}

std::vector<EntityLogic*> EntityManager::GetAllLoadedEntities() const {
    std::vector<EntityLogic*> out;
    for (Info* i : shown_) {
        if (i && i->logic)
            out.push_back(i->logic.Get());
    }
    return out;
}

EntityManager::Info* EntityManager::AcquireInfo() {
    if (freeInfos_.empty()) {
        infos_.push_back(std::make_unique<Info>());
        freeInfos_.push_back(infos_.back().get());
    }
    Info* info = freeInfos_.back();
    freeInfos_.pop_back();
    info->serial = nextSerial_++;
    return info;
}

void EntityManager::ReleaseInfo(Info* info) {
    MapErase(info->id);
    info->id = 0;
    info->state = State::Loading;
    info->serial = nextSerial_++;
    info->create = nullptr;
    info->group = nullptr;
    info->userData.reset();
    info->request = 0;
    info->assetReady = false;
    info->error.clear();
    info->instance = nullptr;
    info->logic.Reset();
    info->parent = nullptr;
    info->children.clear();
    freeInfos_.push_back(info);
}

void EntityManager::MapInsert(int id, Info* info) {
    if (spareNodes_.empty()) {
        byId_.emplace(id, info);
        return;
    }
    IdMap::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = id;
    node.mapped() = info;
    byId_.insert(std::move(node));
}

void EntityManager::MapErase(int id) {
    auto it = byId_.find(id);
    if (it != byId_.end())
        spareNodes_.push_back(byId_.extract(it));
}

void EntityManager::Trace(std::string_view op, const Info& info) const {
    if (!engine::Trace::IsOpen())
        return;
    nlohmann::json fields;
    fields["op"] = op;
    fields["id"] = info.id;
    fields["logic"] = info.logicName;
    fields["group"] = info.group ? info.group->Name() : std::string();
    fields["asset"] = info.asset;
    engine::Trace::Write("entity", fields);
}

void EntityManager::Fail(int entityId, std::string_view logicName, std::string_view asset,
                         std::string_view group, const std::string& error, const UserDataPtr& userData) {
    Log::Warning("Show entity '{0}' failure: {1}", entityId, error);
    if (engine::Trace::IsOpen()) {
        nlohmann::json fields;
        fields["op"] = "failed";
        fields["id"] = entityId;
        fields["logic"] = logicName;
        fields["group"] = group;
        fields["asset"] = asset;
        fields["error"] = error;
        engine::Trace::Write("entity", fields);
    }
    auto e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->EntityId = entityId;
    e->LogicTypeName = logicName;
    e->EntityAssetName = asset;
    e->EntityGroupName = group;
    e->ErrorMessage = error;
    e->UserData = userData;
    events_.Fire(this, std::move(e));
}

void EntityManager::ShowEntity(int entityId, std::string_view logicTypeName, std::string_view entityAssetName,
                               std::string_view entityGroupName, int priority, UserDataPtr userData) {
    EntityLogicRegistry& registry = EntityLogicRegistry::Instance();
    if (!registry.Has(logicTypeName)) {
        Fail(entityId, logicTypeName, entityAssetName, entityGroupName,
             fmt::format("Entity logic type '{0}' is not registered.", logicTypeName), userData);
        return;
    }
    std::string name(logicTypeName);
    Show(
        entityId, logicTypeName, registry.TypeOf(logicTypeName),
        [name] { return EntityLogicRegistry::Instance().Make(name); }, entityAssetName, entityGroupName,
        priority, std::move(userData));
}

void EntityManager::Show(int entityId, std::string_view logicName, std::type_index logicType,
                         EntityLogicRegistry::Create create, std::string_view asset,
                         std::string_view groupName, int priority, UserDataPtr userData) {
    if (shutDown_)
        return;
    EntityGroup* group = GetEntityGroup(groupName);
    std::string error;
    if (!group)
        error = fmt::format("Entity group '{0}' does not exist.", groupName);
    else if (Info* existing = Find(entityId)) {
        error = existing->state == State::Shown ? fmt::format("Entity id '{0}' is already shown.", entityId)
                                                : fmt::format("Entity id '{0}' is being loaded.", entityId);
    } else if (asset.empty()) {
        error = "Entity asset name is empty.";
    }
    if (!error.empty()) {
        Fail(entityId, logicName, asset, groupName, error, userData);
        return;
    }
    Info* info = AcquireInfo();
    info->id = entityId;
    info->state = State::Loading;
    info->logicName.assign(logicName);
    info->logicType = logicType;
    info->create = std::move(create);
    info->asset.assign(asset);
    info->group = group;
    info->priority = priority;
    info->userData = std::move(userData);
    info->frame = engine::Time::frameCount;
    info->startTime = engine::Time::unscaledTime;
    MapInsert(entityId, info);
    auto at = std::upper_bound(loading_.begin(), loading_.end(), priority,
                               [](int p, const Info* i) { return p > i->priority; });
    loading_.insert(at, info);
    if (!group->Pool().CanSpawn(info->asset))
        RequestAsset(*info);
    Trace("show", *info);
}

void EntityManager::RequestAsset(Info& info) {
    if (resources_.IsLoaded(info.asset)) {
        info.assetReady = true;
        return;
    }
    Info* target = &info;
    const std::uint64_t serial = info.serial;
    LoadAssetCallbacks callbacks;
    callbacks.success = [target, serial](const std::string&, const LoadedAsset&, float, const UserDataPtr&) {
        if (target->serial != serial)
            return;
        target->request = 0;
        target->assetReady = true;
    };
    callbacks.failure = [target, serial](const std::string&, LoadResourceStatus, const std::string& message,
                                         const UserDataPtr&) {
        if (target->serial != serial)
            return;
        target->request = 0;
        target->error = message.empty() ? "The entity asset can not be loaded." : message;
    };
    info.request = resources_.LoadAsset(info.asset, info.priority, std::move(callbacks));
}

bool EntityManager::Complete(Info& info) {
    if (info.frame >= engine::Time::frameCount || info.request != 0)
        return false;
    EntityGroup& group = *info.group;
    if (!info.error.empty()) {
        std::string error = info.error;
        int id = info.id;
        std::string logic = info.logicName, asset = info.asset;
        UserDataPtr userData = info.userData;
        ReleaseInfo(&info);
        Fail(id, logic, asset, group.Name(), error, userData);
        return true;
    }

    // A pooled instance first (skipping any whose object was destroyed behind the pool's back).
    EntityInstanceObject* instance = nullptr;
    while (EntityInstanceObject* spawned = group.Pool().Spawn(info.asset)) {
        if (spawned->Instance()) {
            instance = spawned;
            break;
        }
        group.Pool().ReleaseObject(spawned->Target());
    }
    engine::GameObject* go = nullptr;
    EntityLogic* logic = nullptr;
    bool fresh = false;
    if (instance) {
        go = instance->Instance();
        logic = instance->Logic();
    } else {
        // The pooled instance it counted on was taken by another show: load the asset, which
        // completes at once when it has been read before.
        if (!info.assetReady)
            RequestAsset(info);
        if (!info.assetReady)
            return false;
        try {
            go = loader_.Instantiate(info.asset, world_, group.Root() ? &group.Root()->transform() : nullptr,
                                     &world_.persistentScene());
        } catch (const std::exception& e) {
            std::string error = e.what();
            int id = info.id;
            std::string logicName = info.logicName, asset = info.asset;
            UserDataPtr userData = info.userData;
            ReleaseInfo(&info);
            Fail(id, logicName, asset, group.Name(), error, userData);
            return true;
        }
        go->SetActive(false);
        auto wrapper = ReferencePool::Acquire<EntityInstanceObject>();
        wrapper->Set(info.asset, go, nullptr);
        instance = wrapper.get();
        group.Pool().Register(std::move(wrapper), true);
    }
    if (!logic || std::type_index(typeid(*logic)) != info.logicType) {
        if (logic)
            world_.Destroy(logic);
        std::unique_ptr<EntityLogic> made = info.create ? info.create() : nullptr;
        if (!made) {
            group.Pool().Unspawn(go);
            int id = info.id;
            std::string logicName = info.logicName, asset = info.asset;
            UserDataPtr userData = info.userData;
            ReleaseInfo(&info);
            Fail(id, logicName, asset, group.Name(), "The entity logic can not be made.", userData);
            return true;
        }
        logic = made.get();
        go->AddComponent(std::move(made));
        instance->SetLogic(logic);
        fresh = true;
    }
    logic->id_ = info.id;
    logic->assetName_ = info.asset;
    logic->logicTypeName_ = info.logicName;
    logic->group_ = &group;

    info.state = State::Shown;
    info.instance = instance;
    info.logic = logic;
    info.shownIndex = shown_.size();
    shown_.push_back(&info);
    ++shownCount_;
    logic->groupIndex_ = group.entities_.size();
    group.entities_.push_back(logic);

    // The hooks may hide this very entity; keep what the event needs.
    const std::uint64_t serial = info.serial;
    const int id = info.id;
    UserDataPtr userData = info.userData;
    const float duration = static_cast<float>(engine::Time::unscaledTime - info.startTime);
    engine::Ref<EntityLogic> ref(logic);
    if (fresh)
        logic->OnInit(userData);
    if (info.serial == serial && ref)
        logic->OnShow(userData);
    if (info.serial == serial)
        Trace("shown", info);

    auto e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->Entity = ref;
    e->EntityId = id;
    e->LogicTypeName = logic->logicTypeName_;
    e->Duration = duration;
    e->UserData = std::move(userData);
    events_.Fire(this, std::move(e));
    return true;
}

void EntityManager::HideEntity(int entityId, UserDataPtr userData) {
    Info* info = Find(entityId);
    if (!info) {
        Log::Warning("Can not hide entity '{0}': it is neither shown nor loading.", entityId);
        return;
    }
    if (info->state == State::Loading) {
        if (info->request)
            resources_.CancelLoad(info->request);
        loading_.erase(std::find(loading_.begin(), loading_.end(), info));
        Trace("hide", *info);
        ReleaseInfo(info);
        return;
    }
    InternalHide(*info, userData, false);
}

void EntityManager::InternalHide(Info& info, const UserDataPtr& userData, bool isShutdown) {
    // Children go first, so none is left attached to a pooled instance.
    while (!info.children.empty())
        InternalHide(*info.children.back(), userData, isShutdown);
    if (info.parent)
        Detach(info, userData);

    EntityGroup& group = *info.group;
    if (info.shownIndex < shown_.size() && shown_[info.shownIndex] == &info)
        shown_[info.shownIndex] = nullptr;
    --shownCount_;
    EntityLogic* logic = info.logic.Get();
    if (logic) {
        // Swap-remove: the group's list keeps no order.
        size_t at = logic->groupIndex_;
        if (at < group.entities_.size() && group.entities_[at] == logic) {
            group.entities_[at] = group.entities_.back();
            group.entities_[at]->groupIndex_ = at;
            group.entities_.pop_back();
        }
    } else {
        // Its object is gone: find the dead entry by elimination.
        std::vector<EntityLogic*> alive;
        for (Info* s : shown_) {
            if (s && s != &info && s->group == &group && s->logic)
                alive.push_back(s->logic.Get());
        }
        group.entities_ = alive;
        for (size_t k = 0; k < alive.size(); ++k)
            alive[k]->groupIndex_ = k;
    }
    Trace("hide", info);

    const int id = info.id;
    std::string asset = info.asset;
    EntityInstanceObject* instance = info.instance;
    const void* target = instance ? instance->Target() : nullptr;
    // Out of the id map before the hooks run, so a hook may show the same id again.
    ReleaseInfo(&info);
    if (logic) {
        logic->OnHide(isShutdown, userData);
        logic->OnRecycle();
        if (engine::GameObject* root = group.Root()) {
            if (logic->transform().parent() != &root->transform())
                logic->transform().SetParent(&root->transform(), false);
        }
    }
    if (target) {
        if (logic)
            group.Pool().Unspawn(target);
        else
            group.Pool().ReleaseObject(target);
    }
    if (isShutdown)
        return;
    auto e = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
    e->EntityId = id;
    e->EntityAssetName = std::move(asset);
    e->EntityGroupName = group.Name();
    e->UserData = userData;
    events_.Fire(this, std::move(e));
}

void EntityManager::HideAllLoadedEntities(UserDataPtr userData) {
    std::vector<int> ids;
    for (Info* i : shown_) {
        if (i)
            ids.push_back(i->id);
    }
    for (int id : ids) {
        if (HasEntity(id))
            InternalHide(*Find(id), userData, false);
    }
}

void EntityManager::HideAllLoadingEntities() {
    std::vector<Info*> loading;
    loading.swap(loading_);
    for (Info* i : loading) {
        if (i->request)
            resources_.CancelLoad(i->request);
        Trace("hide", *i);
        ReleaseInfo(i);
    }
}

bool EntityManager::AttachEntity(int childEntityId, int parentEntityId, engine::Transform* parentTransform,
                                 UserDataPtr userData) {
    Info* child = Find(childEntityId);
    Info* parent = Find(parentEntityId);
    if (!child || child->state != State::Shown || !child->logic) {
        Log::Error("Can not attach entity '{0}': it is not shown.", childEntityId);
        return false;
    }
    if (!parent || parent->state != State::Shown || !parent->logic) {
        Log::Error("Can not attach entity '{0}' to '{1}': the parent is not shown.", childEntityId,
                   parentEntityId);
        return false;
    }
    if (child == parent) {
        Log::Error("Can not attach entity '{0}' to itself.", childEntityId);
        return false;
    }
    for (Info* p = parent; p; p = p->parent) {
        if (p == child) {
            Log::Error("Can not attach entity '{0}' to '{1}': the parent is attached under it.",
                       childEntityId, parentEntityId);
            return false;
        }
    }
    engine::Transform& parentRoot = parent->logic->transform();
    if (!parentTransform)
        parentTransform = &parentRoot;
    if (parentTransform != &parentRoot && !parentTransform->IsChildOf(parentRoot)) {
        Log::Error("Can not attach entity '{0}' to '{1}': the transform is not part of the parent.",
                   childEntityId, parentEntityId);
        return false;
    }
    if (child->parent)
        Detach(*child, userData);
    child->parent = parent;
    parent->children.push_back(child);
    child->logic->OnAttachTo(*parent->logic, *parentTransform, userData);
    parent->logic->OnAttached(*child->logic, *parentTransform, userData);
    return true;
}

bool EntityManager::AttachEntity(int childEntityId, int parentEntityId, std::string_view parentTransformPath,
                                 UserDataPtr userData) {
    EntityLogic* parent = GetEntity(parentEntityId);
    engine::Transform* t = parent ? parent->transform().Find(parentTransformPath) : nullptr;
    if (parent && !t) {
        Log::Error("Can not attach entity '{0}' to '{1}': no child '{2}' in the parent.", childEntityId,
                   parentEntityId, parentTransformPath);
        return false;
    }
    return AttachEntity(childEntityId, parentEntityId, t, std::move(userData));
}

void EntityManager::Detach(Info& child, const UserDataPtr& userData) {
    Info* parent = child.parent;
    std::erase(parent->children, &child);
    child.parent = nullptr;
    EntityLogic* c = child.logic.Get();
    EntityLogic* p = parent->logic.Get();
    if (c && p) {
        c->OnDetachFrom(*p, userData);
        p->OnDetached(*c, userData);
    } else if (c && child.group && child.group->Root()) {
        c->transform().SetParent(&child.group->Root()->transform(), true);
    }
}

bool EntityManager::DetachEntity(int childEntityId, UserDataPtr userData) {
    Info* child = Find(childEntityId);
    if (!child || child->state != State::Shown || !child->parent)
        return false;
    Detach(*child, userData);
    return true;
}

void EntityManager::DetachChildEntities(int parentEntityId, UserDataPtr userData) {
    Info* parent = Find(parentEntityId);
    if (!parent || parent->state != State::Shown)
        return;
    while (!parent->children.empty())
        Detach(*parent->children.back(), userData);
}

EntityLogic* EntityManager::GetParentEntity(int childEntityId) const {
    Info* child = Find(childEntityId);
    return child && child->parent ? child->parent->logic.Get() : nullptr;
}

std::vector<EntityLogic*> EntityManager::GetChildEntities(int parentEntityId) const {
    std::vector<EntityLogic*> out;
    if (Info* parent = Find(parentEntityId)) {
        for (Info* c : parent->children) {
            if (c->logic)
                out.push_back(c->logic.Get());
        }
    }
    return out;
}

void EntityManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (shutDown_)
        return;
    // Shows complete in priority order; hooks may show (for a later frame) or hide entities.
    loadingBatch_.clear();
    loadingBatch_.swap(loading_);
    for (Info* info : loadingBatch_) {
        if (!Complete(*info))
            loading_.push_back(info);
    }
    if (!loading_.empty() && loading_.size() != loadingBatch_.size()) {
        std::stable_sort(loading_.begin(), loading_.end(),
                         [](const Info* a, const Info* b) { return a->priority > b->priority; });
    }
    loadingBatch_.clear();

    if (shown_.size() != static_cast<size_t>(shownCount_)) {
        std::erase(shown_, nullptr);
        for (size_t k = 0; k < shown_.size(); ++k)
            shown_[k]->shownIndex = k;
    }
    for (size_t i = 0; i < shown_.size(); ++i) {
        Info* info = shown_[i];
        if (!info)
            continue;
        EntityLogic* logic = info->logic.Get();
        if (!logic) {
            Log::Warning("Entity '{0}' was destroyed outside the entity manager.", info->id);
            InternalHide(*info, {}, false);
            continue;
        }
        logic->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    for (auto& [name, group] : groups_)
        group->Pool().Update(realElapseSeconds);
}

void EntityManager::Shutdown() {
    if (shutDown_)
        return;
    HideAllLoadingEntities();
    for (Info* i : std::vector<Info*>(shown_)) {
        if (i && i->state == State::Shown && !i->parent)
            InternalHide(*i, {}, true);
    }
    shutDown_ = true;
    for (auto& [name, group] : groups_)
        group->Pool().Shutdown();
}

}  // namespace framework
