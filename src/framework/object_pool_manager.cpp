/*
 * Owns the pools by name, passes clock ticks and releases on to each, and shuts a pool down before
 * dropping it.
 */
#include "framework/object_pool_manager.h"

namespace framework {

ObjectPoolManager::~ObjectPoolManager() {
    Shutdown();
}

bool ObjectPoolManager::DestroyObjectPool(std::string_view name) {
    auto it = pools_.find(name);
    if (it == pools_.end())
        return false;
    // Leaving the map first means item hooks that run during Shutdown no longer find this pool by
    // name. References to it dangle once this returns.
    std::unique_ptr<ObjectPoolBase> pool = std::move(it->second);
    pools_.erase(it);
    pool->Shutdown();
    return true;
}

void ObjectPoolManager::Update(float realElapseSeconds) {
    for (auto& [name, pool] : pools_)
        pool->Update(realElapseSeconds);
}

void ObjectPoolManager::ReleaseAllUnused() {
    for (auto& [name, pool] : pools_)
        pool->ReleaseAllUnused();
}

void ObjectPoolManager::Shutdown() {
    for (auto& [name, pool] : pools_)
        pool->Shutdown();
    pools_.clear();
}

}  // namespace framework
