#pragma once
// The enabled components of one kind, kept as they enable and disable, so a frame visits only those
// instead of every object. Entries of every world are listed; users filter by world().

#include <algorithm>
#include <cstdint>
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
        ++changes_;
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
        ++changes_;
        ++removals_;
    }
    const std::vector<T*>& items() const { return items_; }

    /// Goes up each time an item joins or leaves a list of this kind, and stays put otherwise: a
    /// reader that gathered something from the items can tell that the same items, in the same
    /// order, are still the ones listed (an item that went and one made in its place included)
    /// without walking them. Kept per kind, so that it can be asked without the list itself.
    static std::uint64_t Changes() { return changes_; }
    /// The same for the items that left only: while it stays put, the items listed before are still
    /// the first ones, in their places, and any others joined after them.
    static std::uint64_t Removals() { return removals_; }

private:
    std::vector<T*> items_;
    static inline std::uint64_t changes_ = 0;
    static inline std::uint64_t removals_ = 0;
};

}  // namespace engine
