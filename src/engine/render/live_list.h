#pragma once
// The enabled components of one kind, kept as they enable and disable, so a frame visits only those
// instead of every object. Entries of every world are listed; users filter by world().

#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class LiveList {
public:
    void Add(T* item, bool& listed) {
        if (listed)
            return;
        items_.push_back(item);
        listed = true;
    }
    void Remove(T* item, bool& listed) {
        if (!listed)
            return;
        // An item is listed once. Search from the back: what goes away soonest came last (pooled
        // bullets and effects), and the order of the others stays as it was.
        auto it = std::find(items_.rbegin(), items_.rend(), item);
        if (it != items_.rend())
            items_.erase(std::next(it).base());
        listed = false;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
