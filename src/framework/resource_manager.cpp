/*
 * Queues load requests and serves them from Update in a later frame, higher priority first,
 * reporting each result through its callbacks. A per-frame budget limits how many names not loaded
 * before are tried, while names already loaded pass freely. Update first moves the due requests
 * into a separate batch and then runs them one by one, so callbacks can queue or cancel loads
 * meanwhile.
 */
#include "framework/resource_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/content_root.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "framework/log.h"

namespace framework {

ResourceManager::ResourceManager(const engine::ContentRoot& content, engine::SceneLoader& loader)
    : content_(content), loader_(loader) {}

std::uint64_t ResourceManager::LoadAsset(std::string assetName, int priority, LoadAssetCallbacks callbacks,
                                         UserDataPtr userData) {
    std::uint64_t id = nextId_++;
    Request r{id,
              std::move(assetName),
              priority,
              std::move(callbacks),
              std::move(userData),
              engine::Time::frameCount,
              engine::Time::unscaledTime};
    // Keeps the queue in descending priority and in arrival order among equals: a new 3 in 5, 3,
    // 3, 1 lands just before the 1.
    auto at = std::upper_bound(queue_.begin(), queue_.end(), priority,
                               [](int p, const Request& q) { return p > q.priority; });
    queue_.insert(at, std::move(r));
    return id;
}

bool ResourceManager::CancelLoad(std::uint64_t requestId) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Request& r) { return r.id == requestId; });
    if (it != queue_.end()) {
        queue_.erase(it);
        return true;
    }
    for (Request& r : due_) {
        if (r.id == requestId) {
            // Update is walking this batch by index, so the entry is only marked with id 0 and
            // skipped later, not erased.
            r.id = 0;
            return true;
        }
    }
    return false;
}

bool ResourceManager::HasAsset(std::string_view assetName) const {
    try {
        return content_.Exists(assetName);
    } catch (const std::exception&) {
        return false;
    }
}

bool ResourceManager::Load(const std::string& name, LoadedAsset& out, LoadResourceStatus& status,
                           std::string& error) {
    out.name = name;
    // The length check keeps size() - 5 from wrapping around on short names. Only .json names are
    // read through the loader; for others it is enough that the file exists.
    const bool json = name.size() >= 5 && name.compare(name.size() - 5, 5, ".json") == 0;
    std::string readError;
    if (json) {
        // A document that reads exists: the file is looked for only when the read fails.
        try {
            out.document = &loader_.Document(name);
            // Names recorded here no longer count against the budget in Update. A failed name is
            // not recorded, so asking again costs budget again.
            loaded_.insert(name);
            return true;
        } catch (const std::exception& e) {
            readError = e.what();
        }
    }
    try {
        // For a document whose read failed, this tells a missing file from a broken one; the
        // latter is reported below with the read error.
        if (!content_.Exists(name)) {
            status = LoadResourceStatus::NotExist;
            error = "Asset '" + name + "' does not exist.";
            return false;
        }
    } catch (const std::exception& e) {
        status = LoadResourceStatus::AssetError;
        error = e.what();
        return false;
    }
    if (json) {
        status = LoadResourceStatus::AssetError;
        error = std::move(readError);
        return false;
    }
    loaded_.insert(name);
    return true;
}

void ResourceManager::Update() {
    int reads = 0;
    const std::int64_t frame = engine::Time::frameCount;
    // Take the due requests out first: callbacks may queue more loads (for a later frame) or
    // cancel requests of this batch.
    due_.clear();
    reading_.clear();
    // Requests that stay are shifted forward in order: if A and C of A, B, C are due, B moves to
    // the first slot and the rest is erased.
    auto keep = queue_.begin();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        // A request made during this frame waits at least until the next, so callbacks never run
        // inside LoadAsset.
        bool isDue = it->frame < frame;
        // Each file read counts once against the budget, however many requests wait for it.
        if (isDue && !loaded_.count(it->assetName) &&
            std::find(reading_.begin(), reading_.end(), it->assetName) == reading_.end()) {
            // With a budget of 1 and new names a, b, a in the queue, both requests for a go out
            // now and b waits. A request over budget does not hold back later ones that need no
            // new read.
            if (reads >= loadsPerFrame_)
                isDue = false;
            else {
                ++reads;
                reading_.push_back(it->assetName);
            }
        }
        if (isDue) {
            due_.push_back(std::move(*it));
        } else {
            if (keep != it)
                *keep = std::move(*it);
            ++keep;
        }
    }
    queue_.erase(keep, queue_.end());
    for (size_t i = 0; i < due_.size(); ++i) {
        if (due_[i].id == 0)
            continue;  // cancelled by an earlier callback
        // Moved out and marked before the callbacks run, so a request can no longer be cancelled
        // from its own callback.
        Request r = std::move(due_[i]);
        due_[i].id = 0;
        LoadedAsset asset;
        LoadResourceStatus status = LoadResourceStatus::Success;
        std::string error;
        if (Load(r.assetName, asset, status, error)) {
            // Measured from the LoadAsset call, so time spent waiting in the queue is included.
            float duration = static_cast<float>(engine::Time::unscaledTime - r.startTime);
            if (r.callbacks.success)
                r.callbacks.success(r.assetName, asset, duration, r.userData);
        } else {
            Log::Warning("Can not load asset '{0}': {1}", r.assetName, error);
            if (r.callbacks.failure)
                r.callbacks.failure(r.assetName, status, error, r.userData);
        }
    }
    due_.clear();
}

}  // namespace framework
