/*
 * Maps names to entity logic types and the functions that make them, in one table shared by the
 * whole program.
 */
#include "framework/entity_logic_registry.h"

namespace framework {

// The table is built on the first call, so registration from static initialisers finds it ready.
EntityLogicRegistry& EntityLogicRegistry::Instance() {
    static EntityLogicRegistry registry;
    return registry;
}

void EntityLogicRegistry::Add(std::string name, std::type_index type, Create create) {
    byName_.insert_or_assign(std::move(name), Entry{type, std::move(create)});
}

std::unique_ptr<EntityLogic> EntityLogicRegistry::Make(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.create();
}

// Searches by type in name order; a type registered as both "A" and "B" is reported as "A".
std::string_view EntityLogicRegistry::NameOf(std::type_index type) const {
    for (auto& [name, e] : byName_) {
        if (e.type == type)
            return name;
    }
    return {};
}

std::type_index EntityLogicRegistry::TypeOf(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? std::type_index(typeid(void)) : it->second.type;
}

}  // namespace framework
