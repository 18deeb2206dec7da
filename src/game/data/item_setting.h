#pragma once
// A per-item state record (lock state and cost), declared with the saved records for a later shop;
// nothing stores or reads one yet.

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
