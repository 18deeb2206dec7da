#pragma once
// The event pool: handlers subscribe to event ids; Fire queues an event for the next dispatch,
// FireNow delivers at once. Delivered events are cleared and recycled through the reference pool.
//
// Dispatch swaps the queue out before delivering, so events fired by handlers wait for the next
// dispatch. Each event reaches the handlers subscribed when it is delivered, in subscription
// order; a handler unsubscribed during delivery is not called again, one subscribed during
// delivery first hears the events delivered after it. An event nobody listens to is dropped.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/reference_pool.h"

namespace framework {

/// Who fired an event; handlers only compare it.
using EventSender = const void*;

/// Base of every event the pool carries. Id() is the id handlers subscribe to.
class GameEventArgs : public Reference {
public:
    virtual int Id() const = 0;
    void Clear() override {}

    /// A name for the trace; events that return one are written as kind "event" when delivered.
    virtual const char* TraceName() const { return nullptr; }
    /// Adds the event's payload to its trace line.
    virtual void TracePayload(nlohmann::json& /*fields*/) const {}
};

/// A distinct id for each type, fixed for the run (the first type asked gets 1, and so on).
int NextEventTypeId();
template <typename T>
int EventIdOf() {
    static const int id = NextEventTypeId();
    return id;
}

/// A subscribable handler with an identity: an object and one of its member functions, or a
/// plain function. Two handlers made from the same object and function compare equal.
class EventHandler {
public:
    using Function = void (*)(EventSender, const GameEventArgs&);

    EventHandler(Function function) : object_(nullptr), invoke_(&CallFunction), equal_(&SameFunction) {
        std::memcpy(method_, &function, sizeof(function));
    }

    template <typename T>
    EventHandler(T* object, void (T::*method)(EventSender, const GameEventArgs&))
        : object_(object), invoke_(&CallMethod<T>), equal_(&SameMethod<T>) {
        static_assert(sizeof(method) <= sizeof(method_));
        std::memcpy(method_, &method, sizeof(method));
    }

    void operator()(EventSender sender, const GameEventArgs& e) const { invoke_(*this, sender, e); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ && a.equal_(a, b);
    }

private:
    using Invoke = void (*)(const EventHandler&, EventSender, const GameEventArgs&);
    using Equal = bool (*)(const EventHandler&, const EventHandler&);

    static void CallFunction(const EventHandler& h, EventSender sender, const GameEventArgs& e) {
        Function f;
        std::memcpy(&f, h.method_, sizeof(f));
        f(sender, e);
    }
    static bool SameFunction(const EventHandler& a, const EventHandler& b) {
        Function fa, fb;
        std::memcpy(&fa, a.method_, sizeof(fa));
        std::memcpy(&fb, b.method_, sizeof(fb));
        return fa == fb;
    }
    template <typename T>
    static void CallMethod(const EventHandler& h, EventSender sender, const GameEventArgs& e) {
        void (T::*m)(EventSender, const GameEventArgs&);
        std::memcpy(&m, h.method_, sizeof(m));
        (static_cast<T*>(h.object_)->*m)(sender, e);
    }
    template <typename T>
    static bool SameMethod(const EventHandler& a, const EventHandler& b) {
        void (T::*ma)(EventSender, const GameEventArgs&);
        void (T::*mb)(EventSender, const GameEventArgs&);
        std::memcpy(&ma, a.method_, sizeof(ma));
        std::memcpy(&mb, b.method_, sizeof(mb));
        return ma == mb;
    }

    void* object_;
    Invoke invoke_;
    Equal equal_;
    alignas(std::max_align_t) unsigned char method_[2 * sizeof(void*)] = {};
};

class EventPool {
public:
    EventPool() = default;
    ~EventPool();
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    /// Adds a handler to an event id. The same handler twice on one id is refused with a warning.
    void Subscribe(int id, const EventHandler& handler);
    template <typename T>
    void Subscribe(int id, T* object, void (T::*method)(EventSender, const GameEventArgs&)) {
        Subscribe(id, EventHandler(object, method));
    }
    /// Removes a handler; returns false (with a warning) when it was not subscribed.
    bool Unsubscribe(int id, const EventHandler& handler);
    template <typename T>
    bool Unsubscribe(int id, T* object, void (T::*method)(EventSender, const GameEventArgs&)) {
        return Unsubscribe(id, EventHandler(object, method));
    }
    bool Check(int id, const EventHandler& handler) const;
    /// Handlers subscribed to the id.
    int Count(int id) const;

    /// Queues the event for the next Update; returns before any handler runs.
    void Fire(EventSender sender, std::unique_ptr<GameEventArgs> e);
    /// Delivers the event now, then recycles it.
    void FireNow(EventSender sender, std::unique_ptr<GameEventArgs> e);

    /// Delivers every event queued before this call, in firing order.
    void Update();
    /// Events waiting for the next Update.
    size_t QueuedCount() const { return queue_.size(); }

    /// Drops every queued event and every subscription.
    void Shutdown();

private:
    struct Entry {
        EventHandler handler;
        bool alive;
    };
    struct Pending {
        EventSender sender;
        std::unique_ptr<GameEventArgs> event;
    };
    struct Handlers {
        std::vector<Entry> entries;
        int live = 0;
        int walking = 0;  // deliveries in progress over this list
        bool holes = false;
    };

    void Deliver(EventSender sender, const GameEventArgs& e);
    static void Compact(Handlers& h);

    std::unordered_map<int, Handlers> handlers_;
    std::vector<Pending> queue_;
    std::vector<Pending> delivering_;
    bool dispatching_ = false;
};

}  // namespace framework
