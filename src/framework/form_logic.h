#pragma once
// Base of every form's logic: a component on the form prefab's root that the form manager drives
// through the form hooks. Override the hooks you need and call the base's first.

#include <string>

#include "engine/core/component.h"
#include "framework/user_data.h"

namespace framework {

class FormGroup;
class FormManager;

class FormLogic : public engine::Component {
public:
    int SerialId() const { return serialId_; }
    const std::string& UIFormAssetName() const { return assetName_; }
    FormGroup* Group() const { return group_; }
    /// 1 is the bottom of the group; the top form has the group's form count.
    int DepthInUIGroup() const { return depthInGroup_; }
    bool PauseCoveredUIForm() const { return pauseCovered_; }
    /// True from the open until the close.
    bool Available() const { return available_; }
    bool Visible() const;
    void SetVisible(bool visible);
    engine::Transform& CachedTransform() const { return transform(); }
    FormManager* Manager() const { return manager_; }

protected:
    friend class FormManager;
    friend class FormGroup;

    /// Once per instance. Base: every text label under the form whose text is a dictionary key
    /// (inactive labels too, empty ones skipped) gets the dictionary's string.
    virtual void OnInit(const UserDataPtr& userData);
    virtual void OnRecycle();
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
    /// Every frame while open and not paused, in the framework stage.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

private:
    int serialId_ = 0;
    std::string assetName_;
    FormGroup* group_ = nullptr;
    FormManager* manager_ = nullptr;
    int depthInGroup_ = 0;
    bool pauseCovered_ = false;
    bool available_ = false;
    bool paused_ = false;
    bool covered_ = false;
};

}  // namespace framework
