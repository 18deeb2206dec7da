/*
 * Checks the pool that lends out wrapped items and decides when to let them go. A wrapper comes
 * from the reference pool, is registered as free or already spawned, and moves between these
 * states through Spawn() and Unspawn(), the latter taking the item's address and not the wrapper.
 * Free items are released when the pool is over capacity or they have expired, and whatever is
 * left goes when the pool is destroyed. Each release writes into the item, so items are declared
 * before their pool and outlive it.
 */
#include "framework/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/object_pool_manager.h"
#include "framework/reference_pool.h"

namespace framework {
namespace {

// The flags record whether the pool released the item and whether it did so while shutting down.
struct Item {
    std::string name;
    bool released = false;
    bool releasedAtShutdown = false;
};

class ItemObject final : public PoolObject {
public:
    static std::unique_ptr<ItemObject> Create(Item* item, std::string name = {}) {
        // The wrapper may be a recycled one, so everything it holds has to be set again below.
        auto o = ReferencePool::Acquire<ItemObject>();
        o->Initialize(std::move(name), item);
        o->item_ = item;
        return o;
    }
    void OnSpawn() override { ++spawns; }
    void OnUnspawn() override { ++unspawns; }
    // Needs item_, so it must run before Clear() drops the pointer.
    void Release(bool isShutdown) override {
        item_->released = true;
        item_->releasedAtShutdown = isShutdown;
    }
    // Leaves no name or item behind for the next user of the recycled wrapper.
    void Clear() override {
        PoolObject::Clear();
        item_ = nullptr;
    }
    Item* item() const { return item_; }
    static inline int spawns = 0;
    static inline int unspawns = 0;

private:
    Item* item_ = nullptr;
};

TEST(ObjectPool, SpawnsEachItemToOneUserAtATime) {
    Item a, b;
    ObjectPool<ItemObject> pool("Items", 4, ObjectPoolBase::kNoExpiry);
    pool.Register(ItemObject::Create(&a), false);
    pool.Register(ItemObject::Create(&b), true);  // spawned at once
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.UnusedCount(), 1);
    // Only a is free, since b was registered as spawned; the next Spawn() therefore finds nothing.
    ItemObject* first = pool.Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item(), &a);
    EXPECT_EQ(pool.Spawn(), nullptr) << "a spawned item is not handed out twice";
    EXPECT_FALSE(pool.CanSpawn());
    EXPECT_TRUE(pool.Unspawn(&a));
    EXPECT_TRUE(pool.CanSpawn());
    EXPECT_EQ(pool.Spawn()->item(), &a);
}

TEST(ObjectPool, SpawnsByName) {
    Item a, b;
    ObjectPool<ItemObject> pool("Named", 4, ObjectPoolBase::kNoExpiry);
    pool.Register(ItemObject::Create(&a, "red"), false);
    pool.Register(ItemObject::Create(&b, "blue"), false);
    EXPECT_EQ(pool.Spawn("blue")->item(), &b);
    EXPECT_EQ(pool.Spawn("blue"), nullptr);
    EXPECT_EQ(pool.Spawn("green"), nullptr);
    EXPECT_EQ(pool.Spawn("red")->item(), &a);
}

// Both refusals return false and change no count, so a second Unspawn of the same item does no
// harm to the pool.
TEST(ObjectPool, UnspawnOfAnUnknownOrFreeTargetIsRefused) {
    Item a, stranger;
    ObjectPool<ItemObject> pool("Refuse", 4, ObjectPoolBase::kNoExpiry);
    pool.Register(ItemObject::Create(&a), false);
    EXPECT_FALSE(pool.Unspawn(&stranger));
    EXPECT_FALSE(pool.Unspawn(&a)) << "not spawned";
    EXPECT_EQ(pool.UnusedCount(), 1);
}

TEST(ObjectPool, ReleasesUnusedItemsBeyondCapacityLeastRecentlyUsedFirst) {
    std::vector<Item> items(3);  // outlive the pool, which releases into them
    ObjectPool<ItemObject> pool("Capacity", 2, ObjectPoolBase::kNoExpiry);
    // All three in use at once: more than the capacity, and nothing is released while spawned.
    for (auto& i : items)
        pool.Register(ItemObject::Create(&i), true);
    // Three items against a capacity of 2: spawned items may exceed it, and the surplus goes only
    // as items come back.
    EXPECT_EQ(pool.Count(), 3);
    for (auto& i : items)
        EXPECT_FALSE(i.released);
    pool.Update(1.0f);
    pool.Unspawn(&items[1]);  // the oldest unused
    EXPECT_TRUE(items[1].released) << "unused and beyond the capacity";
    EXPECT_FALSE(items[1].releasedAtShutdown);
    EXPECT_EQ(pool.Count(), 2);
    // No Update runs between these two calls, so the order in which the items come back has to
    // decide which counts as least recently used.
    pool.Unspawn(&items[0]);
    pool.Unspawn(&items[2]);
    EXPECT_FALSE(items[0].released);
    EXPECT_FALSE(items[2].released);
    EXPECT_EQ(pool.Count(), 2);
    // Lowering the capacity releases at once: two free items against a capacity of 1 leave one to
    // go.
    pool.SetCapacity(1);
    EXPECT_TRUE(items[0].released) << "the least recently used goes first";
    EXPECT_FALSE(items[2].released);
}

TEST(ObjectPool, ReleasesExpiredItemsAtTheAutoReleaseInterval) {
    Item old, used;
    ObjectPool<ItemObject> pool("Expire", 8, 5.0f);
    // Expiry is checked at this interval during Update(), and both updates below are longer than
    // it. At 4 s the free item is under the 5 s limit; at 6 s it is over.
    pool.SetAutoReleaseInterval(1.0f);
    pool.Register(ItemObject::Create(&old), false);
    pool.Register(ItemObject::Create(&used), true);
    pool.Update(4.0f);
    EXPECT_FALSE(old.released);
    pool.Update(2.0f);
    EXPECT_TRUE(old.released) << "unused for 6 s with an expiry of 5 s";
    EXPECT_FALSE(used.released) << "spawned items never expire";
    EXPECT_EQ(pool.Count(), 1);
}

TEST(ObjectPool, ShutdownReleasesEverythingAsShutdown) {
    Item a, b;
    {
        ObjectPool<ItemObject> pool("Shutdown", 8, ObjectPoolBase::kNoExpiry);
        pool.Register(ItemObject::Create(&a), true);
        pool.Register(ItemObject::Create(&b), false);
    }
    EXPECT_TRUE(a.released && a.releasedAtShutdown);
    EXPECT_TRUE(b.released && b.releasedAtShutdown);
}

TEST(ObjectPool, WrappersAreRecycledThroughTheReferencePool) {
    // Earlier tests in the same process may have left free wrappers, which would spoil the count
    // of 1 below.
    ReferencePool::ClearAll();
    Item a, b;
    ObjectPool<ItemObject> pool("Recycle", 0, ObjectPoolBase::kNoExpiry);
    pool.Register(ItemObject::Create(&a), true);
    // The created count isn't reset by ClearAll(), so the test compares it with this snapshot and
    // not with a fixed number.
    size_t created = ReferencePool::CreatedCount<ItemObject>();
    pool.Unspawn(&a);  // capacity 0: released and its wrapper recycled
    EXPECT_EQ(ReferencePool::FreeCount<ItemObject>(), 1u);
    auto again = ItemObject::Create(&b);
    EXPECT_EQ(ReferencePool::CreatedCount<ItemObject>(), created);
    EXPECT_EQ(again->item(), &b);
    EXPECT_TRUE(again->Name().empty());
}

TEST(ObjectPoolManager, KeepsNamedPoolsAndRefusesDuplicates) {
    Item a;
    ObjectPoolManager pools;
    auto& p = pools.CreateSingleSpawnObjectPool<ItemObject>("ComboItem", 16);
    EXPECT_EQ(p.Capacity(), 16);
    EXPECT_EQ(pools.GetObjectPool<ItemObject>("ComboItem"), &p);
    EXPECT_EQ(pools.GetObjectPool<ItemObject>("Other"), nullptr);
    EXPECT_THROW(pools.CreateSingleSpawnObjectPool<ItemObject>("ComboItem"), Error);
    p.Register(ItemObject::Create(&a), false);
    // The manager owns the pool, so the reference p must not be used after this.
    EXPECT_TRUE(pools.DestroyObjectPool("ComboItem"));
    EXPECT_TRUE(a.released);
    EXPECT_FALSE(pools.HasObjectPool("ComboItem"));
}

}  // namespace
}  // namespace framework
