#include "game/flow/event_subscriptions.h"

#include <algorithm>

#include "game/game_entry.h"

namespace ZorSpace {

bool EventSubscriptions::Add(std::unique_ptr<BindingBase> binding) {
    framework::EventPool* pool = GameEntry::Event;
    if (!pool)
        return false;
    if (m_Pool != pool)
        UnsubscribeAll();  // the pool we subscribed to is no longer the game's
    bool twice = std::any_of(m_Bindings.begin(), m_Bindings.end(), [&](const auto& b) {
        return b->EventId() == binding->EventId() && b->Same(*binding);
    });
    if (twice)
        return false;
    m_Pool = pool;
    pool->Subscribe(binding->EventId(), binding->Handler());
    m_Bindings.push_back(std::move(binding));
    return true;
}

void EventSubscriptions::UnsubscribeAll() {
    // Taken out first: a handler that calls this during delivery must not see half a list. When the
    // game entry no longer names our pool, the framework (and its pool) is gone: nothing to remove.
    std::vector<std::unique_ptr<BindingBase>> bindings = std::move(m_Bindings);
    m_Bindings.clear();
    if (m_Pool && m_Pool == GameEntry::Event) {
        for (auto& b : bindings)
            m_Pool->Unsubscribe(b->EventId(), b->Handler());
    }
    m_Pool = nullptr;
}

}  // namespace ZorSpace
