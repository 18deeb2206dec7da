/*
 * Clears released objects and shelves them by type in one program-wide table, up to a limit for
 * each type.
 */
#include "framework/reference_pool.h"

#include <algorithm>

namespace framework {
namespace {

size_t maxFree = 16384;

}  // namespace

std::unordered_map<std::type_index, ReferencePool::TypeState>& ReferencePool::Types() {
    static std::unordered_map<std::type_index, TypeState> types;
    return types;
}

void ReferencePool::Release(std::unique_ptr<Reference> reference) {
    if (!reference)
        return;
    reference->Clear();
    // Through the base reference typeid gives the object's dynamic type, the same key Acquire uses
    // for it.
    const auto& held = *reference;
    TypeState& type = Type(std::type_index(typeid(held)));
    // If Acquire made 2 and 2 are already free, a third is deleted when this function returns.
    if (type.free.size() < std::min(type.created, maxFree))
        type.free.push_back(std::move(reference));
}

void ReferencePool::SetMaxFreePerType(size_t count) {
    maxFree = count;
    for (auto& [id, type] : Types()) {
        if (type.free.size() > count)
            type.free.resize(count);
    }
}

void ReferencePool::ClearAll() {
    for (auto& [id, type] : Types())
        type.free.clear();
}

}  // namespace framework
