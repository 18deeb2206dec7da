#include "engine/core/component_cast.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

std::uint32_t ComponentTypes::IndexOf(const Component& c) {
    // A type's number by the address of its type_info first: hashing that is a few instructions,
    // where a type_index hashes the whole mangled name. One type may have more than one type_info
    // (a type seen from two libraries), so the numbers themselves go by type_index.
    static std::unordered_map<const std::type_info*, std::uint32_t> byAddress;
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    const std::type_info& type = typeid(c);
    if (auto known = byAddress.find(&type); known != byAddress.end())
        return known->second;
    auto [it, added] = numbers.try_emplace(std::type_index(type), 0);
    if (added)
        it->second = static_cast<std::uint32_t>(numbers.size());
    byAddress.emplace(&type, it->second);
    return it->second;
}

}  // namespace engine
