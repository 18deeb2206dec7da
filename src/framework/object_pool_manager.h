#pragma once
// Owns the named object pools and advances their clocks.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/error.h"
#include "framework/object_pool.h"

namespace framework {

class ObjectPoolManager {
public:
    static constexpr int kDefaultCapacity = 16;

    ObjectPoolManager() = default;
    ~ObjectPoolManager();
    ObjectPoolManager(const ObjectPoolManager&) = delete;
    ObjectPoolManager& operator=(const ObjectPoolManager&) = delete;

    /// Makes a pool whose items are spawned to one user at a time. Throws Error when a pool of
    /// that name exists.
    template <typename T>
    ObjectPool<T>& CreateSingleSpawnObjectPool(std::string name, int capacity = kDefaultCapacity,
                                               float expireTime = ObjectPoolBase::kNoExpiry) {
        if (HasObjectPool(name))
            throw Error::Format("Object pool '{0}' already exists.", name);
        auto pool = std::make_unique<ObjectPool<T>>(name, capacity, expireTime);
        ObjectPool<T>& ref = *pool;
        pools_.emplace(std::move(name), std::move(pool));
        return ref;
    }

    /// The pool of that name and item type, made as CreateSingleSpawnObjectPool makes it when there is
    /// none yet (so a component made again finds the pool its earlier instance left).
    template <typename T>
    ObjectPool<T>& GetOrCreateSingleSpawnObjectPool(std::string name, int capacity = kDefaultCapacity) {
        if (ObjectPool<T>* pool = GetObjectPool<T>(name))
            return *pool;
        return CreateSingleSpawnObjectPool<T>(std::move(name), capacity);
    }

    /// The pool of that name and item type, or nullptr.
    template <typename T>
    ObjectPool<T>* GetObjectPool(std::string_view name) const {
        auto it = pools_.find(name);
        return it == pools_.end() ? nullptr : dynamic_cast<ObjectPool<T>*>(it->second.get());
    }
    bool HasObjectPool(std::string_view name) const { return pools_.find(name) != pools_.end(); }
    /// Releases every item of the pool and removes it.
    bool DestroyObjectPool(std::string_view name);
    int Count() const { return static_cast<int>(pools_.size()); }

    void Update(float realElapseSeconds);
    void ReleaseAllUnused();
    void Shutdown();

private:
    std::map<std::string, std::unique_ptr<ObjectPoolBase>, std::less<>> pools_;
};

}  // namespace framework
