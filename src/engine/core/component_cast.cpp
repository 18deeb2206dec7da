#include "engine/core/component_cast.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

std::uint32_t ComponentTypes::IndexOf(const Component& c) {
    static std::unordered_map<std::type_index, std::uint32_t> numbers;
    auto [it, added] = numbers.try_emplace(std::type_index(typeid(c)), 0);
    if (added)
        it->second = static_cast<std::uint32_t>(numbers.size());
    return it->second;
}

}  // namespace engine
