#pragma once
// Events of the scene manager, fired through the event pool. Each carries the user data the load
// or unload was asked with.

#include <string>

#include "framework/event_pool.h"
#include "framework/user_data.h"

namespace framework {

/// Shared shape of the scene events; T is the concrete event (for its id).
template <typename T>
class SceneEventArgs : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<T>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        SceneAssetName.clear();
        UserData.reset();
    }

    std::string SceneAssetName;
    UserDataPtr UserData;
};

class LoadSceneSuccessEventArgs final : public SceneEventArgs<LoadSceneSuccessEventArgs> {
public:
    void Clear() override {
        SceneEventArgs::Clear();
        Duration = 0.0f;
    }
    float Duration = 0.0f;
};

class LoadSceneFailureEventArgs final : public SceneEventArgs<LoadSceneFailureEventArgs> {
public:
    void Clear() override {
        SceneEventArgs::Clear();
        ErrorMessage.clear();
    }
    std::string ErrorMessage;
};

class LoadSceneUpdateEventArgs final : public SceneEventArgs<LoadSceneUpdateEventArgs> {
public:
    void Clear() override {
        SceneEventArgs::Clear();
        Progress = 0.0f;
    }
    /// From 0 to 1.
    float Progress = 0.0f;
};

class LoadSceneDependencyAssetEventArgs final : public SceneEventArgs<LoadSceneDependencyAssetEventArgs> {
public:
    void Clear() override {
        SceneEventArgs::Clear();
        DependencyAssetName.clear();
        LoadedCount = TotalCount = 0;
    }
    std::string DependencyAssetName;
    int LoadedCount = 0;
    int TotalCount = 0;
};

class UnloadSceneSuccessEventArgs final : public SceneEventArgs<UnloadSceneSuccessEventArgs> {};

class UnloadSceneFailureEventArgs final : public SceneEventArgs<UnloadSceneFailureEventArgs> {
public:
    void Clear() override {
        SceneEventArgs::Clear();
        ErrorMessage.clear();
    }
    std::string ErrorMessage;
};

}  // namespace framework
