/*
 * Takes forms from open request to close. OpenUIForm queues a record and asks the pipeline for an
 * instance; Update later completes the record through Opened or Fail, which both fire an event and
 * release it. InternalClose takes a form out of its group, runs its closing hooks and returns the
 * instance to the pool. Hooks may call back into the manager, so loops over open forms use
 * snapshots, and state is checked again once hooks have run.
 */
#include "framework/form_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/event_pool.h"
#include "framework/form_events.h"
#include "framework/log.h"

namespace framework {

FormManager::FormManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                         EventPool& events, const Localization* localization)
    : world_(world),
      events_(events),
      localization_(localization),
      pool_("UI Instance Pool", 16, 60.0f),
      pipeline_(world, loader, resources, "form") {
    root_ = world_.CreateObject("[Forms]", &world_.persistentScene());
}

FormManager::~FormManager() {
    Shutdown();
}

bool FormManager::AddUIGroup(std::string name, int depth) {
    // Checked before the root object is created, so a refused name leaves no stray object in the
    // scene.
    if (HasUIGroup(name))
        return false;
    engine::GameObject* root = world_.CreateObject("[FormGroup " + name + "]", &world_.persistentScene());
    // The name is copied here and moved into the map on the next line, so the order of the two
    // matters.
    auto group = std::make_unique<FormGroup>(name, depth, root);
    groups_.emplace(std::move(name), std::move(group));
    // Deeper groups draw later: order the group roots under the forms root by depth.
    if (engine::GameObject* all = root_.Get()) {
        std::vector<FormGroup*> sorted;
        for (auto& [n, g] : groups_)
            sorted.push_back(g.get());
        // Groups of equal depth keep the map's name order: A at 0, B at 0 and C at -1 give C, A,
        // B.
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
    // Leaves before the field list is built, so a closed trace costs next to nothing.
    if (!engine::Trace::IsOpen())
        return;
    engine::Trace::WriteFields("form",
                               {{"asset", asset}, {"group", group}, {"op", op}, {"serial", serialId}});
}

// Only queues the open: the returned id can be used at once to query or close the form, but no
// form exists until a later Update completes the record.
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
    // Counts forms still loading as well, so two quick calls for the same asset do not both get
    // through.
    if (!allowMultiInstance && (IsLoadingUIForm(asset) || HasUIForm(asset)))
        return std::nullopt;
    // Incremented first, so ids start at 1 and 0 is left for a form that is not bound. Refused
    // opens return above and use up no id.
    int serialId = ++serial_;
    Loading* l = loading_.Acquire();
    l->id = serialId;
    l->asset.assign(asset);
    l->group = group;
    l->priority = priority;
    l->pauseCovered = pauseCoveredUIForm;
    l->userData = std::move(userData);
    loading_.Enqueue(l);
    pipeline_.Request(*l, pool_);
    Trace("open", serialId, asset, groupName);
    return serialId;
}

FormManager::Loading* FormManager::FindLoading(int serialId) const {
    return loading_.FindQueued([serialId](const Loading& l) { return l.id == serialId; });
}

// The event takes its values from the record, so the record is released last.
void FormManager::Fail(Loading& l, const std::string& error) {
    Log::Warning("Open UI form '{0}' failure: {1}", l.asset, error);
    Trace("failed", l.id, l.asset, l.group->Name());
    auto e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    e->SerialId = l.id;
    e->UIFormAssetName = l.asset;
    e->UIGroupName = l.group->Name();
    e->PauseCoveredUIForm = l.pauseCovered;
    e->ErrorMessage = error;
    e->UserData = l.userData;
    events_.Fire(this, std::move(e));
    loading_.Release(&l);
}

// Hands the pipeline three callbacks: one finds the form logic, one takes over a finished
// instance, one reports a failure. The binding passed along views the record's asset name, so the
// record has to stay alive during the call.
bool FormManager::Complete(Loading& l) {
    auto formOnRoot = [&l](engine::GameObject& go, FormLogic* pooled, std::string& error) {
        // A reused instance brings its logic along; otherwise it is looked up on the root object,
        // and a prefab without one turns into an error text for Fail.
        FormLogic* form = pooled ? pooled : go.GetComponent<FormLogic>();
        if (!form)
            error = fmt::format("UI form '{0}' has no form logic on its root.", l.asset);
        return form;
    };
    return pipeline_.Complete(
        l, pool_, l.group->Root(), formOnRoot,
        FormLogic::Binding{l.id, l.asset, l.group, this, l.pauseCovered},
        [&](const AcquiredInstance<FormLogic>& got) { Opened(l, got); },
        [&](const std::string& error) { Fail(l, error); });
}

void FormManager::Opened(Loading& l, const AcquiredInstance<FormLogic>& got) {
    FormLogic* form = got.logic;
    FormGroup* group = l.group;
    // On the stack before any hook runs, so OnInit and OnOpen can already find or close the form
    // by its serial id.
    group->forms_.insert(group->forms_.begin(), form);

    // Either hook may destroy the form; the Ref then tests false and the raw pointer is not used
    // again.
    engine::Ref<FormLogic> ref(form);
    const int serialId = l.id;
    if (got.fresh)
        form->OnInit(l.userData);
    // OnInit may have closed the form, which clears its group; OnOpen is then skipped.
    if (ref && form->group_ == group)
        form->OnOpen(l.userData);
    // If a hook closed the form, InternalClose has already refreshed the group. The lookup goes by
    // this open's serial id, not by the instance, because a closed instance goes back to the pool.
    if (ref && HasUIForm(serialId))
        group->Refresh();
    Trace("opened", serialId, l.asset, group->Name());

    auto e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->Form = ref;
    e->SerialId = serialId;
    e->Duration = static_cast<float>(engine::Time::unscaledTime - l.startTime);
    e->UserData = l.userData;
    events_.Fire(this, std::move(e));
    loading_.Release(&l);
}

FormLogic* FormManager::GetUIForm(int serialId) const {
    for (auto& [name, g] : groups_) {
        if (FormLogic* f = g->GetUIForm(serialId))
            return f;
    }
    return nullptr;
}

// Groups are searched in name order and each from its top, so with several matches the result is
// the topmost one in the first group by name, not the one drawn highest.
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
    return FindLoading(serialId) != nullptr;
}

bool FormManager::IsLoadingUIForm(std::string_view asset) const {
    return loading_.FindQueued([asset](const Loading& l) { return l.asset == asset; }) != nullptr;
}

bool FormManager::CloseUIForm(int serialId, UserDataPtr userData) {
    // A loading form has run no hooks yet, so dropping it only cancels the request and releases
    // the record; the user data goes unused and no close event is fired.
    if (Loading* l = FindLoading(serialId)) {
        pipeline_.Cancel(*l);
        Trace("close", serialId, l->asset, l->group->Name());
        loading_.Release(l);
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

// Needs a form that is in a group: CloseUIForm gets it from a group's list, and the loops over
// snapshots test group_ first.
void FormManager::InternalClose(FormLogic& form, const UserDataPtr& userData, bool isShutdown) {
    FormGroup* group = form.group_;
    // Removed before the hooks run, so a hook that looks for the form no longer finds it open, and
    // closing it again from OnClose returns false.
    std::erase(group->forms_, &form);
    // Id and asset name are copied now because the event below needs them after Unbind has zeroed
    // the id.
    const int serialId = form.serialId_;
    std::string asset = form.assetName_;
    Trace("close", serialId, asset, group->Name());
    engine::Ref<FormLogic> ref(&form);
    form.OnClose(isShutdown, userData);
    if (ref)
        form.OnRecycle();
    InstancePipeline::Unbind(form);
    // At shutdown every form is going away, so the forms left are not resumed or revealed and no
    // close event is fired.
    if (!isShutdown)
        group->Refresh();
    // A form destroyed by its own hooks has no instance to give back.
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

void FormManager::CloseAllUIForms(UserDataPtr userData) {
    // Loading ones first: forms the closing forms' hooks open are kept.
    CloseAllLoadingUIForms();
    CloseAllLoadedUIForms(std::move(userData));
}

void FormManager::CloseAllLoadedUIForms(UserDataPtr userData) {
    // Works on a snapshot, as each close edits the group lists. A hook may close another form of
    // the snapshot; its group is then null and it is skipped.
    for (FormLogic* f : GetAllLoadedUIForms()) {
        if (f->group_)
            InternalClose(*f, userData, false);
    }
}

void FormManager::CloseAllLoadingUIForms() {
    loading_.DropQueued([this](Loading& l) {
        // Cancel and Trace still read the record, so they come before its release.
        pipeline_.Cancel(l);
        Trace("close", l.id, l.asset, l.group->Name());
        loading_.Release(&l);
    });
}

// Does nothing for a closed form. With A, B, C from the top, refocusing C gives C, A, B at depths
// 3, 2, 1. OnRefocus comes after Refresh, so the form already has its new depth and is resumed and
// revealed when the hook runs.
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
    // Completing runs hooks that may open (for a later frame) or close forms.
    loading_.CompleteQueued([this](Loading& l) { return Complete(l); });

    // A snapshot: an update may open or close forms.
    updating_.clear();
    // Taken after the completions, so a form opened in this frame also gets its first OnUpdate in
    // this frame.
    for (auto& [name, g] : groups_)
        updating_.insert(updating_.end(), g->forms_.begin(), g->forms_.end());
    for (FormLogic* f : updating_) {
        engine::Ref<FormLogic> ref(f);
        // Tested right before the call, so a form that an earlier form's update closed or paused
        // is left out in the same frame.
        if (ref && f->group_ && !f->paused_)
            f->OnUpdate(elapseSeconds, realElapseSeconds);
    }
    pool_.Update(realElapseSeconds);
}

// Reached from Framework::Shutdown and again from the destructor; the flag makes the second call
// return at once.
void FormManager::Shutdown() {
    if (shutDown_)
        return;
    CloseAllLoadingUIForms();
    for (FormLogic* f : GetAllLoadedUIForms()) {
        if (f->group_)
            InternalClose(*f, {}, true);
    }
    shutDown_ = true;
    // The pool goes last because closing the forms above still returns their instances to it.
    pool_.Shutdown();
}

}  // namespace framework
