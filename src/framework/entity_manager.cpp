/*
 * Shows, hides, attaches and updates entities, each tracked by one Info record from request to
 * release. A show enters a loading record in the id map and the queue; Update later completes it,
 * runs the logic's hooks and fires the success event. Hiding takes the record out of the map
 * before running the hooks, then returns the instance to its group's pool. Hooks can call back
 * into the manager at nearly every step, so the lists and records are arranged to stand changes
 * made while they are in use.
 */
#include "framework/entity_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/entity_events.h"
#include "framework/event_pool.h"
#include "framework/log.h"

namespace framework {

EntityManager::EntityManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                             EventPool& events)
    : world_(world), events_(events), pipeline_(world, loader, resources, "entity") {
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
    // If the common root object has been destroyed, the group's root stays at the top of the
    // persistent scene.
    if (engine::GameObject* all = root_.Get())
        root->transform().SetParent(&all->transform(), false);
    auto group = std::make_unique<EntityGroup>(name, instanceAutoReleaseInterval, instanceCapacity,
                                               instanceExpireTime, priority, root);
    // The name is moved last, since the root object and the group still needed it.
    groups_.emplace(std::move(name), std::move(group));
    return true;
}

EntityGroup* EntityManager::GetEntityGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second.get();
}

// Finds loading and shown entities alike, so callers must test the state.
EntityManager::Info* EntityManager::Find(int entityId) const {
    auto it = byId_.find(entityId);
    return it == byId_.end() ? nullptr : it->second;
}

bool EntityManager::HasEntity(int entityId) const {
    Info* i = Find(entityId);
    return i && i->state == State::Shown;
}

// Also null when the entity counts as shown but its object has been destroyed; HasEntity stays
// true in that case until Update hides it.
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
        // Hidden entities leave null slots until Update closes them up, so both the slot and its
        // logic are tested.
        if (i && i->logic)
            out.push_back(i->logic.Get());
    }
    return out;
}

// The map entry must go first, while the id is still set. Resetting the state to Loading also
// matters: Shutdown uses it to skip records released while it runs.
void EntityManager::ReleaseInfo(Info* info) {
    MapErase(info->id);
    info->id = 0;
    info->state = State::Loading;
    info->create = nullptr;
    info->group = nullptr;
    info->instance = nullptr;
    info->logic.Reset();
    info->parent = nullptr;
    info->children.clear();
    infos_.Release(info);
}

// Reuses a map node kept by MapErase, which saves an allocation for each show. The id must not be
// in the map yet; Show checks that beforehand.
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
    engine::Trace::WriteFields("entity", {{"asset", info.asset},
                                          {"group", info.group ? std::string_view(info.group->Name()) : ""},
                                          {"id", info.id},
                                          {"logic", info.logicName},
                                          {"op", op}});
}

// Takes plain values instead of a record, because a show can be refused before it has one.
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

// The values are copied out first, since releasing the record clears its group and makes it open
// to reuse. By the time the failure event is fired, the id is free again.
void EntityManager::Fail(Info& info, std::string error) {
    const int id = info.id;
    std::string logic = info.logicName, asset = info.asset;
    std::string group = info.group ? info.group->Name() : std::string();
    UserDataPtr userData = info.userData;
    ReleaseInfo(&info);
    Fail(id, logic, asset, group, error, userData);
}

void EntityManager::ShowEntity(int entityId, std::string_view logicTypeName, std::string_view entityAssetName,
                               std::string_view entityGroupName, int priority, UserDataPtr userData) {
    EntityLogicRegistry& registry = EntityLogicRegistry::Instance();
    if (!registry.Has(logicTypeName)) {
        Fail(entityId, logicTypeName, entityAssetName, entityGroupName,
             fmt::format("Entity logic type '{0}' is not registered.", logicTypeName), userData);
        return;
    }
    // The maker may run in a later frame, when the caller's string_view may no longer be valid, so
    // it captures its own copy of the name.
    std::string name(logicTypeName);
    Show(
        entityId, logicTypeName, registry.TypeOf(logicTypeName),
        [name] { return EntityLogicRegistry::Instance().Make(name); }, entityAssetName, entityGroupName,
        priority, std::move(userData));
}

void EntityManager::Show(int entityId, std::string_view logicName, std::type_index logicType,
                         EntityLogicRegistry::Create create, std::string_view asset,
                         std::string_view groupName, int priority, UserDataPtr userData) {
    // After shutdown a show is dropped silently, with no failure event.
    if (shutDown_)
        return;
    // The first fault found is the one reported: group, then id, then asset name. A repeated id
    // leaves the earlier show untouched.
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
    // Records are recycled. The fields not set here, such as parent, children and logic, rely on
    // ReleaseInfo having cleared them.
    Info* info = infos_.Acquire();
    info->id = entityId;
    info->state = State::Loading;
    info->logicName.assign(logicName);
    info->logicType = logicType;
    info->create = std::move(create);
    info->asset.assign(asset);
    info->group = group;
    info->priority = priority;
    info->userData = std::move(userData);
    MapInsert(entityId, info);
    infos_.Enqueue(info);
    pipeline_.Request(*info, group->Pool());
    Trace("show", *info);
}

EntityLogic* EntityManager::LogicFor(const Info& info, engine::GameObject& instance, EntityLogic* pooled,
                                     std::string& error) {
    // The types must match exactly; a pooled logic of a derived type is replaced too. The old
    // component is destroyed before the new one is added to the same instance.
    if (pooled && std::type_index(typeid(*pooled)) == info.logicType)
        return pooled;
    if (pooled)
        world_.Destroy(pooled);
    std::unique_ptr<EntityLogic> made = info.create ? info.create() : nullptr;
    if (!made) {
        error = "The entity logic can not be made.";
        return nullptr;
    }
    EntityLogic* logic = made.get();
    instance.AddComponent(std::move(made));
    return logic;
}

// The binding holds views of the record's strings, and EntityLogic::Bind copies them, so the logic
// does not depend on the record afterwards. The pipeline ends in Shown or Fail through the
// callbacks.
bool EntityManager::Complete(Info& info) {
    EntityGroup& group = *info.group;
    return pipeline_.Complete(
        info, group.Pool(), group.Root(),
        [&](engine::GameObject& go, EntityLogic* pooled, std::string& error) {
            return LogicFor(info, go, pooled, error);
        },
        EntityLogic::Binding{info.id, info.asset, info.logicName, &group},
        [&](const AcquiredInstance<EntityLogic>& got) { Shown(info, got); },
        [&](const std::string& error) { Fail(info, error); });
}

void EntityManager::Shown(Info& info, const AcquiredInstance<EntityLogic>& got) {
    EntityGroup& group = *info.group;
    EntityLogic* logic = got.logic;
    info.state = State::Shown;
    info.instance = got.instance;
    info.logic = logic;
    // Taken before the push, so it is the new entry's own index. Null slots count too: with 5
    // slots, 2 of them empty, the index is 5 until Update renumbers.
    info.shownIndex = shown_.size();
    shown_.push_back(&info);
    ++shownCount_;
    group.AddEntity(*logic);

    // The hooks may hide this very entity; keep what the event needs.
    const std::uint64_t serial = info.serial;
    const int id = info.id;
    UserDataPtr userData = info.userData;
    const float duration = static_cast<float>(engine::Time::unscaledTime - info.startTime);
    engine::Ref<EntityLogic> ref(logic);
    if (got.fresh)
        logic->OnInit(userData);
    // A changed serial means OnInit led to this entity being hidden and its record released; an
    // empty ref means its object is gone. In both cases OnShow must not run.
    if (info.serial == serial && ref)
        logic->OnShow(userData);
    if (info.serial == serial)
        Trace("shown", info);

    auto e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->Entity = ref;
    e->EntityId = id;
    e->LogicTypeName = logic->LogicTypeName();
    e->Duration = duration;
    e->UserData = std::move(userData);
    events_.Fire(this, std::move(e));
}

void EntityManager::HideEntity(int entityId, UserDataPtr userData) {
    Info* info = Find(entityId);
    if (!info) {
        Log::Warning("Can not hide entity '{0}': it is neither shown nor loading.", entityId);
        return;
    }
    // An entity still loading has no logic and no instance to return, so cancelling runs no hooks
    // and fires no hide event. The trace comes before the release, which clears the group it
    // reports.
    if (info->state == State::Loading) {
        pipeline_.Cancel(*info);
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
    // The slot is emptied, not erased, so that Update's index loop and the other entities'
    // shownIndex stay valid. Hiding index 1 of 4 leaves 4 slots with shownCount_ at 3; the next
    // Update closes the gap and moves 2 to 1 and 3 to 2.
    if (info.shownIndex < shown_.size() && shown_[info.shownIndex] == &info)
        shown_[info.shownIndex] = nullptr;
    --shownCount_;
    EntityLogic* logic = info.logic.Get();
    if (logic) {
        group.RemoveEntity(*logic);
    } else {
        // Its object is gone: find the dead entry by elimination.
        std::vector<EntityLogic*> alive;
        for (Info* s : shown_) {
            if (s && s != &info && s->group == &group && s->logic)
                alive.push_back(s->logic.Get());
        }
        group.SetEntities(std::move(alive));
    }
    Trace("hide", info);

    // Everything needed after the release is copied here, because the record may be reused as soon
    // as it is released.
    const int id = info.id;
    std::string asset = info.asset;
    EntityInstanceObject* instance = info.instance;
    const void* target = instance ? instance->Target() : nullptr;
    // Out of the id map before the hooks run, so a hook may show the same id again.
    ReleaseInfo(&info);
    if (logic) {
        logic->OnHide(isShutdown, userData);
        logic->OnRecycle();
        // Hooks may have left the instance under another object. It goes back under the group's
        // root so that it is not destroyed along with a foreign parent while it waits in the pool.
        if (engine::GameObject* root = group.Root()) {
            if (logic->transform().parent() != &root->transform())
                logic->transform().SetParent(&root->transform(), false);
        }
    }
    // An instance that still has its logic goes back for reuse; one whose logic is gone is
    // released from the pool instead.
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
    // Ids are collected first because one hide can remove others. If entity 2 is attached to
    // entity 1, hiding 1 hides 2 as well, and the check below then skips 2.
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
    // Takes the same steps for each queued show as HideEntity does for one loading entity, again
    // without events.
    infos_.DropQueued([this](Info& i) {
        pipeline_.Cancel(i);
        Trace("hide", i);
        ReleaseInfo(&i);
    });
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
    // Walks up from the new parent to refuse a cycle, which would keep this walk and the recursive
    // hide from ending. With 3 under 2 under 1, attaching 1 to 3 visits 3, 2, 1 and fails.
    for (Info* p = parent; p; p = p->parent) {
        if (p == child) {
            Log::Error("Can not attach entity '{0}' to '{1}': the parent is attached under it.",
                       childEntityId, parentEntityId);
            return false;
        }
    }
    engine::Transform& parentRoot = parent->logic->transform();
    // A null transform means the parent's own root transform.
    if (!parentTransform)
        parentTransform = &parentRoot;
    if (parentTransform != &parentRoot && !parentTransform->IsChildOf(parentRoot)) {
        Log::Error("Can not attach entity '{0}' to '{1}': the transform is not part of the parent.",
                   childEntityId, parentEntityId);
        return false;
    }
    // All checks are done by now, so a refused attach leaves the old link in place.
    if (child->parent)
        Detach(*child, userData);
    // Both links are set before the hooks, so a hook that asks for the parent or children sees the
    // new state. The child's hook runs before the parent's.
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
    // A path that is not found is an error, never a fallback to the root. When the parent itself
    // is not shown, the null transform goes on to the other overload, which logs that.
    if (parent && !t) {
        Log::Error("Can not attach entity '{0}' to '{1}': no child '{2}' in the parent.", childEntityId,
                   parentEntityId, parentTransformPath);
        return false;
    }
    return AttachEntity(childEntityId, parentEntityId, t, std::move(userData));
}

// The child must have a parent; callers check. Links are cut before the hooks run. If the parent's
// object is gone, no hooks run and the child is moved under its group's root, keeping its world
// pose.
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
    // Detaches the last attached child first; Detach shortens the list, which ends the loop.
    while (!parent->children.empty())
        Detach(*parent->children.back(), userData);
}

EntityLogic* EntityManager::GetParentEntity(int childEntityId) const {
    Info* child = Find(childEntityId);
    return child && child->parent ? child->parent->logic.Get() : nullptr;
}

// Children come in the order they were attached, without those whose object was destroyed.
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
    infos_.CompleteQueued([this](Info& info) { return Complete(info); });

    // A difference means hides have left null slots. They are closed here, before the loop below
    // starts, because erasing during it would shift entries under the index.
    if (shown_.size() != static_cast<size_t>(shownCount_)) {
        std::erase(shown_, nullptr);
        for (size_t k = 0; k < shown_.size(); ++k)
            shown_[k]->shownIndex = k;
    }
    // Entities completed above are already in the list and get their first OnUpdate in this same
    // call. A hook may empty any slot, so each is read afresh.
    for (size_t i = 0; i < shown_.size(); ++i) {
        Info* info = shown_[i];
        if (!info)
            continue;
        EntityLogic* logic = info->logic.Get();
        if (!logic) {
            Log::Warning("Entity '{0}' was destroyed outside the entity manager.", info->id);
            // This takes the branch for a missing logic, which rebuilds the group's list; the hide
            // event is still fired, with empty user data.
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
    // Works on a copy, as hiding changes the list. Attached entities are skipped because their
    // parents hide them.
    for (Info* i : std::vector<Info*>(shown_)) {
        if (i && i->state == State::Shown && !i->parent)
            InternalHide(*i, {}, true);
    }
    // Makes a second call, such as the destructor's, do nothing. The pools close last because the
    // hides above still return instances to them.
    shutDown_ = true;
    for (auto& [name, group] : groups_)
        group->Pool().Shutdown();
}

}  // namespace framework
