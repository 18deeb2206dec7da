/*
 * Keeps a handler list per event id and delivers events either from a queue or at once. Fire only
 * appends to queue_; Update swaps that into delivering_ and hands each event to Deliver, which
 * FireNow calls directly. A handler removed during a delivery is marked dead in place, so the
 * walk's indexes stay valid, and Compact erases the dead entries when no walk over that list
 * remains.
 */
#include "framework/event_pool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

#include "engine/core/trace.h"
#include "framework/log.h"

namespace framework {

int NextEventTypeId() {
    static int next = 0;
    return ++next;
}

EventPool::~EventPool() {
    Shutdown();
}

void EventPool::Subscribe(int id, const EventHandler& handler) {
    Handlers& h = handlers_[id];
    for (const Entry& e : h.entries) {
        // Dead entries don't count as duplicates, so a handler removed and added again during a
        // delivery gets a new slot at the end.
        if (e.alive && e.handler == handler) {
            Log::Warning("Event handler for event '{0}' is already subscribed.", id);
            return;
        }
    }
    h.entries.push_back({handler, true});
    ++h.live;
}

bool EventPool::Unsubscribe(int id, const EventHandler& handler) {
    auto it = handlers_.find(id);
    if (it != handlers_.end()) {
        Handlers& h = it->second;
        for (Entry& e : h.entries) {
            if (!e.alive || !(e.handler == handler))
                continue;
            e.alive = false;
            --h.live;
            h.holes = true;
            // Erasing during a walk would shift entries under its index: with A, B, C and B
            // removing A at index 1, C would move to index 1 and the walk would go on to 2,
            // missing it.
            if (h.walking == 0)
                Compact(h);
            return true;
        }
    }
    Log::Warning("Event handler for event '{0}' is not subscribed.", id);
    return false;
}

bool EventPool::Check(int id, const EventHandler& handler) const {
    auto it = handlers_.find(id);
    if (it == handlers_.end())
        return false;
    return std::any_of(it->second.entries.begin(), it->second.entries.end(),
                       [&](const Entry& e) { return e.alive && e.handler == handler; });
}

int EventPool::Count(int id) const {
    auto it = handlers_.find(id);
    return it == handlers_.end() ? 0 : it->second.live;
}

void EventPool::Fire(EventSender sender, std::unique_ptr<GameEventArgs> e) {
    if (!e) {
        Log::Warning("Event is invalid.");
        return;
    }
    queue_.push_back({sender, std::move(e)});
}

void EventPool::FireNow(EventSender sender, std::unique_ptr<GameEventArgs> e) {
    if (!e) {
        Log::Warning("Event is invalid.");
        return;
    }
    Deliver(sender, *e);
    ReferencePool::Release(std::move(e));
}

void EventPool::Update() {
    if (dispatching_) {
        Log::Warning("The event pool is already dispatching; the nested dispatch is skipped.");
        return;
    }
    dispatching_ = true;
    // Handlers that call Fire append to queue_, so the vector being looped over doesn't grow.
    delivering_.swap(queue_);
    for (Pending& p : delivering_) {
        Deliver(p.sender, *p.event);
        ReferencePool::Release(std::move(p.event));
    }
    delivering_.clear();
    dispatching_ = false;
}

void EventPool::Deliver(EventSender sender, const GameEventArgs& e) {
    auto it = handlers_.find(e.Id());
    if (it == handlers_.end() || it->second.live == 0)
        return;  // nobody listens: dropped
    Handlers& h = it->second;
    if (const char* name = e.TraceName(); name && engine::Trace::IsOpen()) {
        nlohmann::json fields;
        fields["name"] = name;
        e.TracePayload(fields);
        engine::Trace::Write("event", fields);
    }
    // A count, not a flag: a handler may call FireNow for the same id, and the inner walk must not
    // compact the list the outer one still indexes.
    ++h.walking;
    // Handlers added during this delivery sit past `count` and wait for the next event. The list
    // is reached by index because additions may move it.
    const size_t count = h.entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (!h.entries[i].alive)
            continue;
        // Copied because a handler that subscribes can reallocate the entries while it is running.
        EventHandler handler = h.entries[i].handler;
        try {
            handler(sender, e);
        } catch (const std::exception& ex) {
            // One failing handler must not cost the others their event.
            Log::Error("Event '{0}' handler failed: {1}", e.Id(), ex.what());
        } catch (...) {
            Log::Error("Event '{0}' handler failed.", e.Id());
        }
    }
    if (--h.walking == 0 && h.holes)
        Compact(h);
}

void EventPool::Compact(Handlers& h) {
    std::erase_if(h.entries, [](const Entry& e) { return !e.alive; });
    h.holes = false;
}

void EventPool::Shutdown() {
    for (Pending& p : queue_)
        ReferencePool::Release(std::move(p.event));
    queue_.clear();
    // Clearing the map in a dispatch would destroy the list being walked. With entries marked
    // dead, the walk skips the rest, and later events in the batch are dropped unless something
    // subscribes again.
    if (!dispatching_)
        handlers_.clear();
    else {
        for (auto& [id, h] : handlers_) {
            for (Entry& e : h.entries)
                e.alive = false;
            h.live = 0;
            h.holes = true;
        }
    }
}

}  // namespace framework
