#pragma once
// A list of finger handlers. Handlers may subscribe or unsubscribe others while it is being raised;
// a handler tied to an owner is dropped once the owner is destroyed.

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "libs/touch/finger.h"

namespace touch {

class FingerEvent {
public:
    using Handler = std::function<void(const Finger&)>;

    /// Adds a handler; the id it returns unsubscribes it.
    int Subscribe(Handler handler);
    /// Adds a handler that is called only while `owner` exists.
    int Subscribe(engine::Object& owner, Handler handler);
    void Unsubscribe(int id);
    size_t handlerCount() const { return handlers_.size(); }

    /// Calls every handler subscribed before the call began and not unsubscribed since, in order.
    void Raise(const Finger& finger);

private:
    struct Entry {
        int id;
        Handler handler;
        bool owned;
        engine::Ref<engine::Object> owner;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace touch
