/*
 * Holds pooled wrappers in one owning vector and indexes them by raw pointer twice: by target,
 * and, while they are not in use, by name. Registering, spawning and unspawning move items in and
 * out of the free lists, and the unused count must change with those lists. Going over capacity,
 * changing a limit or reaching the auto-release interval starts a sweep that frees unused items
 * only. Ages are measured on the pool's own clock, which moves only in Update.
 */
#include "framework/object_pool.h"

#include <algorithm>

#include "framework/log.h"

namespace framework {

void PoolObject::Clear() {
    name_.clear();
    target_ = nullptr;
    inUse_ = false;
    lastUseTime_ = 0.0;
    index_ = 0;
}

void PoolObject::Initialize(std::string name, const void* target) {
    name_ = std::move(name);
    target_ = target;
}

ObjectPoolBase::ObjectPoolBase(std::string name, int capacity, float expireTime)
    : name_(std::move(name)), capacity_(std::max(0, capacity)), expireTime_(expireTime) {}

ObjectPoolBase::~ObjectPoolBase() {
    Shutdown();
}

void ObjectPoolBase::SetCapacity(int capacity) {
    capacity_ = std::max(0, capacity);
    Release();
}

void ObjectPoolBase::SetExpireTime(float seconds) {
    expireTime_ = seconds;
    Release();
}

bool ObjectPoolBase::CanSpawn(std::string_view name) const {
    auto it = free_.find(name);
    return it != free_.end() && !it->second.empty();
}

PoolObject* ObjectPoolBase::SpawnObject(std::string_view name) {
    auto it = free_.find(name);
    if (it == free_.end() || it->second.empty())
        return nullptr;
    // Taking the most recently returned item lets the ones at the front of the list stay idle long
    // enough to expire.
    PoolObject* o = it->second.back();
    it->second.pop_back();
    o->inUse_ = true;
    --unused_;
    o->OnSpawn();
    return o;
}

void ObjectPoolBase::RegisterObject(std::unique_ptr<PoolObject> object, bool spawned) {
    if (!object) {
        Log::Error("Object pool '{0}': can not register an empty object.", name_);
        return;
    }
    if (!object->Target() || byTarget_.count(object->Target())) {
        Log::Error("Object pool '{0}': the object '{1}' has no target or its target is already registered.",
                   name_, object->Name());
        // The refused wrapper is recycled without its own Release being called, because a
        // duplicate target still belongs to the wrapper registered first.
        ReferencePool::Release(std::move(object));
        return;
    }
    PoolObject* o = object.get();
    o->index_ = objects_.size();
    o->inUse_ = spawned;
    o->lastUseTime_ = now_;
    byTarget_.emplace(o->Target(), o);
    objects_.push_back(std::move(object));
    if (spawned) {
        o->OnSpawn();
    } else {
        free_[o->Name()].push_back(o);
        ++unused_;
        // Only an unused item triggers the sweep, so items registered as spawned can push the pool
        // past its capacity. With capacity 2 and both items in use, a third one registered unused
        // is released right here.
        if (Count() > capacity_)
            Release();
    }
}

bool ObjectPoolBase::Unspawn(const void* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end() || !it->second->inUse_) {
        Log::Error("Object pool '{0}': can not unspawn a target it did not spawn.", name_);
        return false;
    }
    PoolObject* o = it->second;
    // The hook runs before the item joins its free list, so a sweep started inside the hook can
    // not release it.
    o->OnUnspawn();
    o->inUse_ = false;
    o->lastUseTime_ = now_;
    free_[o->Name()].push_back(o);
    ++unused_;
    // A pool that grew past its capacity shrinks back here, and the item just returned may be the
    // one released, so nothing may touch it afterwards.
    if (Count() > capacity_)
        Release();
    return true;
}

void ObjectPoolBase::ReleaseOne(PoolObject* o, bool isShutdown) {
    // The target and name are the keys of the two indexes, so both entries go before the wrapper
    // is released and cleared.
    byTarget_.erase(o->Target());
    if (!o->inUse_) {
        auto& list = free_[o->Name()];
        list.erase(std::find(list.begin(), list.end(), o));
        --unused_;
    }
    size_t i = o->index_;
    std::unique_ptr<PoolObject> owned = std::move(objects_[i]);
    // Filling the gap with the last item keeps removal cheap: taking slot 1 out of five moves item
    // 4 there and sets its index to 1. The last slot itself needs no move.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->index_ = i;
    }
    objects_.pop_back();
    owned->Release(isShutdown);
    ReferencePool::Release(std::move(owned));
}

void ObjectPoolBase::ReleaseUnused(bool allUnused) {
    if (unused_ == 0)
        return;
    // A copy is needed because ReleaseOne erases from the free lists that are being read here.
    std::vector<PoolObject*> candidates;
    candidates.reserve(static_cast<size_t>(unused_));
    for (auto& [name, list] : free_)
        candidates.insert(candidates.end(), list.begin(), list.end());
    std::stable_sort(candidates.begin(), candidates.end(), [](const PoolObject* a, const PoolObject* b) {
        return a->lastUseTime_ < b->lastUseTime_;
    });
    // With 5 items, 4 of them unused, and capacity 3, this starts at 2: the two oldest unused
    // items go, later ones only if expired. Expired items count towards the 2 as well, so the
    // sweep frees no more than it needs to.
    int beyond = allUnused ? unused_ : std::max(0, Count() - capacity_);
    for (PoolObject* o : candidates) {
        bool expired = now_ - o->lastUseTime_ > static_cast<double>(expireTime_);
        if (beyond <= 0 && !expired)
            continue;
        --beyond;
        ReleaseOne(o, false);
    }
}

bool ObjectPoolBase::ReleaseObject(const void* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end())
        return false;
    ReleaseOne(it->second, false);
    return true;
}

void ObjectPoolBase::Release() {
    ReleaseUnused(false);
}

void ObjectPoolBase::ReleaseAllUnused() {
    ReleaseUnused(true);
}

void ObjectPoolBase::Update(float realElapseSeconds) {
    now_ += realElapseSeconds;
    sinceRelease_ += realElapseSeconds;
    if (sinceRelease_ < autoReleaseInterval_)
        return;
    sinceRelease_ = 0.0;
    Release();
}

void ObjectPoolBase::Shutdown() {
    // Working from the back means no item has to be moved into a gap. A second call, such as the
    // destructor's, finds the vector empty.
    while (!objects_.empty())
        ReleaseOne(objects_.back().get(), true);
    free_.clear();
    byTarget_.clear();
    unused_ = 0;
}

}  // namespace framework
