#pragma once
// A per-item state record: an item's lock state and cost. Nothing in the game stores or reads one.

#include <cstdint>

namespace ZorSpace {

enum class ContentStats : std::int32_t { None = 0, Lock = 1, UnLock = 2, Complete = 3, Fail = 4 };

class ItemSetting {
public:
    std::int32_t Id = 0;
    ContentStats stats = ContentStats::None;
    std::int32_t cost = 0;
};

}  // namespace ZorSpace
