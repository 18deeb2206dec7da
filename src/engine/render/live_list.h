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
        items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
        listed = false;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
