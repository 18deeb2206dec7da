#pragma once
// Object pools: named pools of reusable items (entity instances, floating numbers). Each item is
// wrapped in a PoolObject and spawned to one user at a time. Unused items beyond the capacity, and
// unused items older than the expire time, are released through the wrapper's Release.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/reference_pool.h"

namespace framework {

class ObjectPoolBase;

/// Wraps one pooled item (its target). Derive, and free the item in Release.
class PoolObject : public Reference {
public:
    const std::string& Name() const { return name_; }
    const void* Target() const { return target_; }
    bool InUse() const { return inUse_; }
    /// Pool time of the last unspawn (or registration).
    double LastUseTime() const { return lastUseTime_; }

    virtual void OnSpawn() {}
    virtual void OnUnspawn() {}
    /// Frees the wrapped item; `isShutdown` is true when the whole pool goes away.
    virtual void Release(bool isShutdown) = 0;

    void Clear() override;

protected:
    /// Sets the item's name (spawns ask by name) and its identity for Unspawn.
    void Initialize(std::string name, const void* target);

private:
    friend class ObjectPoolBase;
    std::string name_;
    const void* target_ = nullptr;
    bool inUse_ = false;
    double lastUseTime_ = 0.0;
    size_t index_ = 0;
};

class ObjectPoolBase {
public:
    static constexpr float kNoExpiry = std::numeric_limits<float>::infinity();

    ObjectPoolBase(std::string name, int capacity, float expireTime);
    virtual ~ObjectPoolBase();
    ObjectPoolBase(const ObjectPoolBase&) = delete;
    ObjectPoolBase& operator=(const ObjectPoolBase&) = delete;

    const std::string& Name() const { return name_; }
    /// Items held, spawned or not.
    int Count() const { return static_cast<int>(objects_.size()); }
    /// Items not spawned.
    int UnusedCount() const { return unused_; }
    int Capacity() const { return capacity_; }
    /// Changing the capacity releases unused items beyond the new one.
    void SetCapacity(int capacity);
    float ExpireTime() const { return expireTime_; }
    void SetExpireTime(float seconds);
    /// Seconds between automatic releases of expired items.
    float AutoReleaseInterval() const { return autoReleaseInterval_; }
    void SetAutoReleaseInterval(float seconds) { autoReleaseInterval_ = seconds; }

    bool CanSpawn(std::string_view name = {}) const;
    /// Returns the item spawned for `target` to the pool. False (with an error) when the pool does
    /// not hold it or it is not spawned.
    bool Unspawn(const void* target);

    /// Releases the item of that target now, spawned or not (for items whose target died).
    bool ReleaseObject(const void* target);
    /// Releases unused items beyond the capacity (least recently used first) and expired ones.
    void Release();
    void ReleaseAllUnused();
    /// Advances the pool's clock (real seconds) and releases at the auto-release interval.
    void Update(float realElapseSeconds);
    /// Releases every item, spawned or not.
    void Shutdown();

protected:
    PoolObject* SpawnObject(std::string_view name);
    void RegisterObject(std::unique_ptr<PoolObject> object, bool spawned);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void ReleaseOne(PoolObject* object, bool isShutdown);
    void ReleaseUnused(bool allUnused);

    std::string name_;
    int capacity_;
    float expireTime_;
    float autoReleaseInterval_ = 60.0f;
    double now_ = 0.0;
    double sinceRelease_ = 0.0;
    int unused_ = 0;
    std::vector<std::unique_ptr<PoolObject>> objects_;
    std::unordered_map<const void*, PoolObject*> byTarget_;
    // Unused items by name, most recently unspawned last.
    std::unordered_map<std::string, std::vector<PoolObject*>, NameHash, std::equal_to<>> free_;
};

/// A pool of T items, each spawned to one user at a time.
template <typename T>
class ObjectPool final : public ObjectPoolBase {
public:
    using ObjectPoolBase::ObjectPoolBase;

    /// Adds an item; `spawned` true hands it out at once (a fresh item made because none was free).
    void Register(std::unique_ptr<T> object, bool spawned) { RegisterObject(std::move(object), spawned); }
    /// An unused item of that name, or nullptr when none is free.
    T* Spawn(std::string_view name = {}) { return static_cast<T*>(SpawnObject(name)); }
};

}  // namespace framework
