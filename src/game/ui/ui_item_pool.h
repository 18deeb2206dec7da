#pragma once
// The pool behind a component that shows copies of a template UI item on a screen-space canvas (the
// damage numbers, the hit-point bars, the aim markers): it opens the named pool, hands out unused
// items or copies the template when none is free, keeps the items shown and takes them back.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "framework/log.h"
#include "framework/object_pool.h"
#include "framework/object_pool_manager.h"
#include "game/game_entry.h"
#include "game/ui/ui_item_object.h"

namespace ZorSpace {

template <typename Item>
class UiItemPool {
public:
    using Object = UiItemObject<Item>;

    /// Takes the canvas of `root` (the items' parent) and opens the pool `name`; without a root it
    /// logs `missingRootError` and stays closed, without a pool manager it stays closed.
    void Open(engine::GameObject* root, std::string name, int capacity, std::string_view missingRootError) {
        if (!root) {
            framework::Log::Error("{}", missingRootError);
            return;
        }
        m_Canvas = engine::Ref<engine::Canvas>(root->GetComponent<engine::Canvas>());
        if (!GameEntry::ObjectPool)
            return;
        m_Name = std::move(name);
        m_Pool = &GameEntry::ObjectPool->GetOrCreateSingleSpawnObjectPool<Object>(m_Name, capacity);
        m_Shown.clear();
    }

    /// Forgets the items shown and destroys the pool with every item in it.
    void Close() {
        m_Shown.clear();
        if (m_Pool && GameEntry::ObjectPool)
            GameEntry::ObjectPool->DestroyObjectPool(m_Name);
        m_Pool = nullptr;
    }

    bool IsOpen() const { return m_Pool != nullptr; }
    engine::Canvas* Canvas() const { return m_Canvas.Get(); }
    const std::vector<Item*>& Shown() const { return m_Shown; }

    /// The last item shown whose Owner() is `owner`, or nullptr.
    template <typename Owner>
    Item* ShownFor(const Owner* owner) const {
        Item* found = nullptr;
        for (Item* item : m_Shown) {
            if (item->Owner() == owner)
                found = item;
        }
        return found;
    }

    /// An unused item, or else a new copy of `original` under `root` (`copied` says which), added to
    /// the items shown; nullptr when the pool is closed or no copy can be made.
    Item* Take(Item* original, engine::GameObject* root, bool& copied) {
        copied = false;
        if (!m_Pool)
            return nullptr;
        Item* item = nullptr;
        if (Object* pooled = m_Pool->Spawn())
            item = static_cast<Item*>(const_cast<void*>(pooled->Target()));
        if (!item) {
            if (!original || !root)
                return nullptr;
            engine::GameObject* copy = root->world().Clone(*original->gameObject(), &root->transform());
            item = copy ? copy->GetComponent<Item>() : nullptr;
            if (!item)
                return nullptr;
            copied = true;
            m_Pool->Register(Object::Create(item), true);
        }
        m_Shown.push_back(item);
        return item;
    }

    /// Resets the item, drops it from the items shown and returns it to the pool.
    void Give(Item* item) {
        if (!item)
            return;
        item->Reset();
        std::erase(m_Shown, item);
        if (m_Pool)
            m_Pool->Unspawn(item);
    }

    /// Gives back every item shown, the last shown first.
    void GiveAll() {
        for (size_t i = m_Shown.size(); i-- > 0;)
            Give(m_Shown[i]);
    }

private:
    std::string m_Name;
    framework::ObjectPool<Object>* m_Pool = nullptr;
    std::vector<Item*> m_Shown;
    engine::Ref<engine::Canvas> m_Canvas;
};

}  // namespace ZorSpace
