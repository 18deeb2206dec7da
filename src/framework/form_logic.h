#pragma once
// Base of every form's logic: a component on the form prefab's root that the form manager drives
// through the form hooks. Override the hooks you need and call the base's first.

#include <string>
#include <string_view>

#include "framework/instance_logic.h"
#include "framework/user_data.h"

namespace framework {

class FormGroup;
class FormManager;
class InstancePipeline;

class FormLogic : public InstanceLogic {
public:
    /// What an open binds the logic to (set through InstancePipeline::Bind only).
    struct Binding {
        int serialId = 0;
        std::string_view assetName;
        FormGroup* group = nullptr;
        FormManager* manager = nullptr;
        bool pauseCovered = false;
    };

    /// The logic comes with the form prefab; a pooled instance that lost it is not reused.
    static constexpr bool kPartOfPrefab = true;

    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return assetName_; }
    FormGroup* Group() const { return group_; }
    /// 1 is the bottom of the group; the top form has the group's form count.
    int DepthInUIGroup() const { return depthInGroup_; }
    bool PauseCoveredUIForm() const { return pauseCovered_; }
    FormManager* Manager() const { return manager_; }

protected:
    friend class FormManager;
    friend class FormGroup;
    friend class InstancePipeline;

    /// Once per instance. Base: every text label under the form whose text is a dictionary key
    /// (inactive labels too, empty ones skipped) gets the dictionary's string.
    void OnInit(const UserDataPtr& userData) override;
    /// Base: available and visible.
    virtual void OnOpen(const UserDataPtr& userData);
    /// Base: hidden and no longer available.
    virtual void OnClose(bool isShutdown, const UserDataPtr& userData);
    /// A form that pauses what it covers was opened above this one. Base: hidden.
    virtual void OnPause();
    /// Base: visible again.
    virtual void OnResume();
    virtual void OnCover();
    virtual void OnReveal();
    virtual void OnRefocus(const UserDataPtr& userData);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    /// Bound as open and at the bottom of its group, neither paused nor covered.
    void Bind(const Binding& binding);
    /// Closed: out of its group, no serial id (the asset name and manager stay).
    void Unbind();

    int serialId_ = 0;
    std::string assetName_;
    FormGroup* group_ = nullptr;
    FormManager* manager_ = nullptr;
    int depthInGroup_ = 0;
    bool pauseCovered_ = false;
    bool paused_ = false;
    bool covered_ = false;
};

}  // namespace framework
