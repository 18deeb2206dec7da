#include "framework/reference_pool.h"

namespace framework {
namespace {

struct PoolState {
    std::unordered_map<std::type_index, std::vector<std::unique_ptr<Reference>>> free;
    size_t maxFree = 16384;
};

PoolState& State() {
    static PoolState state;
    return state;
}

}  // namespace

std::vector<std::unique_ptr<Reference>>& ReferencePool::FreeList(std::type_index type) {
    return State().free[type];
}

ReferencePool::TypeStats& ReferencePool::Stats(std::type_index type) {
    static std::unordered_map<std::type_index, TypeStats> stats;
    return stats[type];
}

void ReferencePool::Release(std::unique_ptr<Reference> reference) {
    if (!reference)
        return;
    reference->Clear();
    PoolState& s = State();
    const auto& held = *reference;
    auto& list = s.free[std::type_index(typeid(held))];
    if (list.size() < s.maxFree)
        list.push_back(std::move(reference));
}

void ReferencePool::SetMaxFreePerType(size_t count) {
    PoolState& s = State();
    s.maxFree = count;
    for (auto& [type, list] : s.free) {
        if (list.size() > count)
            list.resize(count);
    }
}

void ReferencePool::ClearAll() {
    State().free.clear();
}

}  // namespace framework
