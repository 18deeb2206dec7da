#pragma once
// The form manager: forms opened in groups by asset, each under a serial id (1, 2, ...). An open
// completes on a later frame (OnInit for a new instance, OnOpen, then an open-success or
// open-failure event); a close is immediate and returns the instance to the pool.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/form_group.h"
#include "framework/form_logic.h"
#include "framework/instance_pipeline.h"
#include "framework/instance_request.h"

namespace engine {
class SceneLoader;
class World;
}  // namespace engine

namespace framework {

class EventPool;
class FormTextLabels;
class Localization;
class ResourceManager;

/// One pooled form instance: a form prefab instance and the form logic on its root.
using FormInstanceObject = InstanceObject<FormLogic>;

class FormManager {
public:
    FormManager(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                EventPool& events, const Localization* localization);
    ~FormManager();
    FormManager(const FormManager&) = delete;
    FormManager& operator=(const FormManager&) = delete;

    const Localization* GetLocalization() const { return localization_; }
    const FormTextLabels* GetTextLabels() const { return labels_; }
    /// The text label access the form base's OnInit uses (not owned).
    void SetTextLabels(const FormTextLabels* labels) { labels_ = labels; }

    /// Adds a group with its root object; false when one of that name exists.
    bool AddUIGroup(std::string name, int depth = 0);
    bool HasUIGroup(std::string_view name) const { return groups_.count(name) != 0; }
    FormGroup* GetUIGroup(std::string_view name) const;

    /// Opens the form asset in the group and returns its serial id. Nothing is opened (no id) when
    /// the group does not exist, or when `allowMultiInstance` is false and a form of that asset is
    /// open or loading. A form that can not be loaded ends in an open-failure event.
    std::optional<int> OpenUIForm(std::string_view uiFormAssetName, std::string_view uiGroupName,
                                  int priority, bool pauseCoveredUIForm, UserDataPtr userData = {},
                                  bool allowMultiInstance = true);

    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
    FormLogic* GetUIForm(int serialId) const;
    FormLogic* GetUIForm(std::string_view assetName) const;
    std::vector<FormLogic*> GetUIForms(std::string_view assetName) const;
    std::vector<FormLogic*> GetAllLoadedUIForms() const;
    bool IsLoadingUIForm(int serialId) const;
    bool IsLoadingUIForm(std::string_view assetName) const;

    /// Closes an open form, or drops a loading one. False when the serial id is neither.
    bool CloseUIForm(int serialId, UserDataPtr userData = {});
    bool CloseUIForm(FormLogic& form, UserDataPtr userData = {}) {
        return CloseUIForm(form.SerialId(), std::move(userData));
    }
    /// Closes every open form and drops every loading one (whose load then opens nothing).
    void CloseAllUIForms(UserDataPtr userData = {});
    void CloseAllLoadedUIForms(UserDataPtr userData = {});
    void CloseAllLoadingUIForms();
    /// Moves an open form to the top of its group.
    void RefocusUIForm(FormLogic& form, UserDataPtr userData = {});

    ObjectPool<FormInstanceObject>& InstancePool() { return pool_; }

    /// Completes due opens, then runs OnUpdate of every open form that is not paused.
    void Update(float elapseSeconds, float realElapseSeconds);
    void Shutdown();

private:
    /// An open that has not completed.
    struct Loading : InstanceRequest {
        FormGroup* group = nullptr;
        bool pauseCovered = false;
    };

    /// Completes a due open; false while it still waits.
    bool Complete(Loading& loading);
    /// Puts an acquired form on top of its group and runs its hooks; the record is released.
    void Opened(Loading& loading, const AcquiredInstance<FormLogic>& got);
    /// An open that failed: the failure event is fired, then its record released.
    void Fail(Loading& loading, const std::string& error);
    void InternalClose(FormLogic& form, const UserDataPtr& userData, bool isShutdown);
    Loading* FindLoading(int serialId) const;
    void Trace(std::string_view op, int serialId, std::string_view asset, std::string_view group) const;

    engine::World& world_;
    EventPool& events_;
    const Localization* localization_;
    const FormTextLabels* labels_ = nullptr;
    engine::Ref<engine::GameObject> root_;
    std::map<std::string, std::unique_ptr<FormGroup>, std::less<>> groups_;
    ObjectPool<FormInstanceObject> pool_;
    InstancePipeline pipeline_;
    InstanceRequests<Loading> loading_;
    std::vector<FormLogic*> updating_;  // the open forms as the frame's updates began (kept for its buffer)
    int serial_ = 0;
    bool shutDown_ = false;
};

}  // namespace framework
