#pragma once
// Asynchronous asset loads: a request is queued with a priority and completes on a later frame
// through its success or failure callback, which get the request's user data. JSON assets
// (prefabs, forms, scenes) are parsed and kept by the scene loader's cache; other assets are
// checked for existence. Higher priorities complete first; at most LoadsPerFrame files are read
// per frame (assets already read do not count).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/user_data.h"

namespace engine {
class ContentRoot;
class SceneLoader;
}  // namespace engine

namespace framework {

enum class LoadResourceStatus { Success, NotExist, AssetError, Cancelled };

struct LoadedAsset {
    std::string name;
    /// The parsed document of a JSON asset (owned by the scene loader's cache), else null.
    const nlohmann::json* document = nullptr;
};

struct LoadAssetCallbacks {
    std::function<void(const std::string& assetName, const LoadedAsset& asset, float duration,
                       const UserDataPtr& userData)>
        success;
    std::function<void(const std::string& assetName, LoadResourceStatus status,
                       const std::string& errorMessage, const UserDataPtr& userData)>
        failure;
};

class ResourceManager {
public:
    ResourceManager(const engine::ContentRoot& content, engine::SceneLoader& loader);

    /// Queues a load; returns its request id (for CancelLoad). Callbacks run in a later frame's Update.
    std::uint64_t LoadAsset(std::string assetName, int priority, LoadAssetCallbacks callbacks,
                            UserDataPtr userData = {});
    /// Drops a queued request without calling either callback. False when it is not queued.
    bool CancelLoad(std::uint64_t requestId);
    /// Whether the asset's file exists (a bad path counts as missing).
    bool HasAsset(std::string_view assetName) const;
    bool IsLoaded(std::string_view assetName) const { return loaded_.count(std::string(assetName)) != 0; }

    int LoadingCount() const { return static_cast<int>(queue_.size()); }
    int LoadsPerFrame() const { return loadsPerFrame_; }
    void SetLoadsPerFrame(int count) { loadsPerFrame_ = count < 1 ? 1 : count; }

    /// Completes requests made in earlier frames.
    void Update();

private:
    struct Request {
        std::uint64_t id;
        std::string assetName;
        int priority;
        LoadAssetCallbacks callbacks;
        UserDataPtr userData;
        std::int64_t frame;
        double startTime;
    };
    bool Load(const std::string& name, LoadedAsset& out, LoadResourceStatus& status, std::string& error);

    const engine::ContentRoot& content_;
    engine::SceneLoader& loader_;
    std::vector<Request> queue_;  // by priority, highest first; FIFO within a priority
    std::vector<Request> due_;    // the batch the current Update completes
    std::vector<std::string> reading_;
    std::set<std::string> loaded_;
    std::uint64_t nextId_ = 1;
    int loadsPerFrame_ = 32;
};

}  // namespace framework
