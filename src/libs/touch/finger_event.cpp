#include "libs/touch/finger_event.h"

#include <algorithm>

namespace touch {

int FingerEvent::Subscribe(Handler handler) {
    handlers_.push_back(Entry{nextId_, std::move(handler), false, {}});
    return nextId_++;
}

int FingerEvent::Subscribe(engine::Object& owner, Handler handler) {
    handlers_.push_back(Entry{nextId_, std::move(handler), true, engine::Ref<engine::Object>(&owner)});
    return nextId_++;
}

void FingerEvent::Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void FingerEvent::Raise(const Finger& finger) {
    std::erase_if(handlers_, [](const Entry& e) { return e.owned && !e.owner; });
    // Ids, not the entries: a handler may change the list while we walk it.
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const Entry& e : handlers_)
        ids.push_back(e.id);
    for (int id : ids) {
        auto it =
            std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end() || (it->owned && !it->owner))
            continue;
        Handler h = it->handler;  // a copy: the handler may unsubscribe itself
        h(finger);
    }
}

}  // namespace touch
