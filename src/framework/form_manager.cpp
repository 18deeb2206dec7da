#include "framework/form_manager.h"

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
#include "framework/event_pool.h"
#include "framework/form_events.h"
#include "framework/log.h"
#include "framework/resource_manager.h"

namespace framework {

void FormInstanceObject::Set(std::string assetName, engine::GameObject* instance, FormLogic* logic) {
    Initialize(std::move(assetName), instance);
    instance_ = instance;
    logic_ = logic;
}

void FormInstanceObject::Release(bool) {
    if (engine::GameObject* go = instance_.Get())
        go->world().Destroy(go);
}

void FormInstanceObject::Clear() {
    PoolObject::Clear();
    instance_.Reset();
    logic_.Reset();
}

FormManager::FormManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                         EventPool& events, const Localization* localization)
    : world_(world),
      loader_(loader),
      resources_(resources),
      events_(events),
      localization_(localization),
      pool_("UI Instance Pool", 16, 60.0f) {
    root_ = world_.CreateObject("[Forms]", &world_.persistentScene());
}

FormManager::~FormManager() {
    Shutdown();
}

bool FormManager::AddUIGroup(std::string name, int depth) {
    if (HasUIGroup(name))
        return false;
    engine::GameObject* root = world_.CreateObject("[FormGroup " + name + "]", &world_.persistentScene());
    auto group = std::make_unique<FormGroup>(name, depth, root);
    groups_.emplace(std::move(name), std::move(group));
    // Deeper groups draw later: order the group roots under the forms root by depth.
    if (engine::GameObject* all = root_.Get()) {
        std::vector<FormGroup*> sorted;
        for (auto& [n, g] : groups_)
            sorted.push_back(g.get());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](FormGroup* a, FormGroup* b) { return a->Depth() < b->Depth(); });
        for (FormGroup* g : sorted) {
            if (engine::GameObject* r = g->Root())
                r->transform().SetParent(&all->transform(), false);
        }
    }
    return true;
}

FormGroup* FormManager::GetUIGroup(std::string_view name) const {
    auto it = groups_.find(name);
    return it == groups_.end() ? nullptr : it->second.get();
}

void FormManager::Trace(std::string_view op, int serialId, std::string_view asset,
                        std::string_view group) const {
    if (!engine::Trace::IsOpen())
        return;
    nlohmann::json fields;
    fields["op"] = op;
    fields["serial"] = serialId;
    fields["asset"] = asset;
    fields["group"] = group;
    engine::Trace::Write("form", fields);
}

std::optional<int> FormManager::OpenUIForm(std::string_view asset, std::string_view groupName, int priority,
                                           bool pauseCoveredUIForm, UserDataPtr userData,
                                           bool allowMultiInstance) {
    if (shutDown_)
        return std::nullopt;
    FormGroup* group = GetUIGroup(groupName);
    if (!group) {
        Log::Warning("Can not open UI form '{0}': UI group '{1}' does not exist.", asset, groupName);
        return std::nullopt;
    }
    if (asset.empty()) {
        Log::Warning("Can not open a UI form without an asset name.");
        return std::nullopt;
    }
    if (!allowMultiInstance && (IsLoadingUIForm(asset) || HasUIForm(asset)))
        return std::nullopt;
    int serialId = ++serial_;
    loading_.push_back(Loading{serialId, std::string(asset), group, priority, pauseCoveredUIForm,
                               std::move(userData), engine::Time::frameCount, engine::Time::unscaledTime});
    if (!pool_.CanSpawn(asset))
        RequestAsset(loading_.back());
    Trace("open", serialId, asset, groupName);
    return serialId;
}

FormManager::Loading* FormManager::FindLoading(int serialId) {
    for (Loading& l : loading_) {
        if (l.serialId == serialId)
            return &l;
    }
    return nullptr;
}

void FormManager::RequestAsset(Loading& loading) {
    Loading* l = &loading;
    const int serialId = l->serialId;
    if (resources_.IsLoaded(l->asset)) {
        l->assetReady = true;
        return;
    }
    LoadAssetCallbacks callbacks;
    // By serial id, not pointer: the loading list may move while the load runs.
    callbacks.success = [this, serialId](const std::string&, const LoadedAsset&, float, const UserDataPtr&) {
        if (Loading* x = FindLoading(serialId)) {
            x->request = 0;
            x->assetReady = true;
        }
    };
    callbacks.failure = [this, serialId](const std::string&, LoadResourceStatus, const std::string& message,
                                         const UserDataPtr&) {
        if (Loading* x = FindLoading(serialId)) {
            x->request = 0;
            x->error = message.empty() ? "The form asset can not be loaded." : message;
        }
    };
    l->request = resources_.LoadAsset(l->asset, l->priority, std::move(callbacks));
}

void FormManager::Fail(const Loading& l, const std::string& error) {
    Log::Warning("Open UI form '{0}' failure: {1}", l.asset, error);
    Trace("failed", l.serialId, l.asset, l.group->Name());
    auto e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    e->SerialId = l.serialId;
    e->UIFormAssetName = l.asset;
    e->UIGroupName = l.group->Name();
    e->PauseCoveredUIForm = l.pauseCovered;
    e->ErrorMessage = error;
    e->UserData = l.userData;
    events_.Fire(this, std::move(e));
}

bool FormManager::Complete(Loading& l) {
    if (l.frame >= engine::Time::frameCount || l.request != 0)
        return false;
    if (!l.error.empty()) {
        Fail(l, l.error);
        return true;
    }
    FormInstanceObject* instance = nullptr;
    while (FormInstanceObject* spawned = pool_.Spawn(l.asset)) {
        if (spawned->Instance() && spawned->Logic()) {
            instance = spawned;
            break;
        }
        pool_.ReleaseObject(spawned->Target());
    }
    FormLogic* form = nullptr;
    bool fresh = false;
    if (instance) {
        form = instance->Logic();
        if (engine::GameObject* root = l.group->Root())
            form->transform().SetParent(&root->transform(), false);
    } else {
        if (!l.assetReady)
            RequestAsset(l);  // completes at once for an asset read before
        if (!l.assetReady)
            return false;
        engine::GameObject* go = nullptr;
        try {
            go = loader_.Instantiate(l.asset, world_,
                                     l.group->Root() ? &l.group->Root()->transform() : nullptr,
                                     &world_.persistentScene());
        } catch (const std::exception& e) {
            Fail(l, e.what());
            return true;
        }
        form = go->GetComponent<FormLogic>();
        if (!form) {
            world_.Destroy(go);
            Fail(l, fmt::format("UI form '{0}' has no form logic on its root.", l.asset));
            return true;
        }
        go->SetActive(false);
        auto wrapper = ReferencePool::Acquire<FormInstanceObject>();
        wrapper->Set(l.asset, go, form);
        pool_.Register(std::move(wrapper), true);
        fresh = true;
    }
    form->serialId_ = l.serialId;
    form->assetName_ = l.asset;
    form->group_ = l.group;
    form->manager_ = this;
    form->pauseCovered_ = l.pauseCovered;
    form->paused_ = false;
    form->covered_ = false;
    form->depthInGroup_ = 0;
    l.group->forms_.insert(l.group->forms_.begin(), form);

    engine::Ref<FormLogic> ref(form);
    const int serialId = l.serialId;
    if (fresh)
        form->OnInit(l.userData);
    if (ref && form->group_ == l.group)
        form->OnOpen(l.userData);
    if (ref && HasUIForm(serialId))
        l.group->Refresh();
    Trace("opened", serialId, l.asset, l.group->Name());

    auto e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->Form = ref;
    e->SerialId = serialId;
    e->Duration = static_cast<float>(engine::Time::unscaledTime - l.startTime);
    e->UserData = l.userData;
    events_.Fire(this, std::move(e));
    return true;
}

FormLogic* FormManager::GetUIForm(int serialId) const {
    for (auto& [name, g] : groups_) {
        if (FormLogic* f = g->GetUIForm(serialId))
            return f;
    }
    return nullptr;
}

FormLogic* FormManager::GetUIForm(std::string_view asset) const {
    for (auto& [name, g] : groups_) {
        if (FormLogic* f = g->GetUIForm(asset))
            return f;
    }
    return nullptr;
}

std::vector<FormLogic*> FormManager::GetUIForms(std::string_view asset) const {
    std::vector<FormLogic*> out;
    for (auto& [name, g] : groups_) {
        for (FormLogic* f : g->GetUIForms(asset))
            out.push_back(f);
    }
    return out;
}

std::vector<FormLogic*> FormManager::GetAllLoadedUIForms() const {
    std::vector<FormLogic*> out;
    for (auto& [name, g] : groups_)
        out.insert(out.end(), g->forms_.begin(), g->forms_.end());
    return out;
}

bool FormManager::IsLoadingUIForm(int serialId) const {
    return std::any_of(loading_.begin(), loading_.end(),
                       [&](const Loading& l) { return l.serialId == serialId; });
}

bool FormManager::IsLoadingUIForm(std::string_view asset) const {
    return std::any_of(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.asset == asset; });
}

bool FormManager::CloseUIForm(int serialId, UserDataPtr userData) {
    for (auto it = loading_.begin(); it != loading_.end(); ++it) {
        if (it->serialId != serialId)
            continue;
        if (it->request)
            resources_.CancelLoad(it->request);
        Trace("close", serialId, it->asset, it->group->Name());
        loading_.erase(it);
        return true;
    }
    FormLogic* form = GetUIForm(serialId);
    if (!form) {
        Log::Warning("Can not close UI form '{0}': it is neither open nor loading.", serialId);
        return false;
    }
    InternalClose(*form, userData, false);
    return true;
}

void FormManager::InternalClose(FormLogic& form, const UserDataPtr& userData, bool isShutdown) {
    FormGroup* group = form.group_;
    std::erase(group->forms_, &form);
    const int serialId = form.serialId_;
    std::string asset = form.assetName_;
    Trace("close", serialId, asset, group->Name());
    engine::Ref<FormLogic> ref(&form);
    form.OnClose(isShutdown, userData);
    if (ref)
        form.OnRecycle();
    form.group_ = nullptr;
    form.serialId_ = 0;
    if (!isShutdown)
        group->Refresh();
    if (ref)
        pool_.Unspawn(form.gameObject());
    if (isShutdown)
        return;
    auto e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
    e->SerialId = serialId;
    e->UIFormAssetName = std::move(asset);
    e->UIGroupName = group->Name();
    e->UserData = userData;
    events_.Fire(this, std::move(e));
}

void FormManager::CloseAllLoadedUIForms(UserDataPtr userData) {
    for (FormLogic* f : GetAllLoadedUIForms()) {
        if (f->group_)
            InternalClose(*f, userData, false);
    }
}

void FormManager::CloseAllLoadingUIForms() {
    for (Loading& l : loading_) {
        if (l.request)
            resources_.CancelLoad(l.request);
        Trace("close", l.serialId, l.asset, l.group->Name());
    }
    loading_.clear();
}

void FormManager::RefocusUIForm(FormLogic& form, UserDataPtr userData) {
    FormGroup* group = form.group_;
    if (!group)
        return;
    std::erase(group->forms_, &form);
    group->forms_.insert(group->forms_.begin(), &form);
    group->Refresh();
    form.OnRefocus(userData);
}

void FormManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (shutDown_)
        return;
    std::vector<Loading> batch;
    batch.swap(loading_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Loading& a, const Loading& b) { return a.priority > b.priority; });
    // Completing runs hooks that may open or close forms; loading_ collects what they open.
    std::vector<Loading> waiting;
    for (Loading& l : batch) {
        if (!Complete(l))
            waiting.push_back(std::move(l));
    }
    for (Loading& l : loading_)
        waiting.push_back(std::move(l));
    loading_.swap(waiting);

    for (FormLogic* f : GetAllLoadedUIForms()) {
        engine::Ref<FormLogic> ref(f);
        if (ref && f->group_ && !f->paused_)
            f->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    pool_.Update(realElapseSeconds);
}

void FormManager::Shutdown() {
    if (shutDown_)
        return;
    CloseAllLoadingUIForms();
    for (FormLogic* f : GetAllLoadedUIForms()) {
        if (f->group_)
            InternalClose(*f, {}, true);
    }
    shutDown_ = true;
    pool_.Shutdown();
}

}  // namespace framework
