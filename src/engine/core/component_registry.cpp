#include "engine/core/component_registry.h"

#include "engine/core/content_root.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string name, Create create, Read read) {
    entries_[std::move(name)] = Entry{std::move(create), std::move(read)};
}

bool ComponentRegistry::Has(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : entries_)
        out.push_back(name);
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name, FieldReader& fields) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        throw ContentError(fields.file() + ": " + fields.path() + ": unknown component type '" +
                           std::string(name) + "'");
    }
    std::unique_ptr<Component> c = it->second.create();
    if (it->second.read)
        it->second.read(*c, fields);
    fields.Finish();
    return c;
}

void ComponentRegistry::Apply(std::string_view name, Component& component, FieldReader& fields) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        throw ContentError(fields.file() + ": " + fields.path() + ": unknown component type '" +
                           std::string(name) + "'");
    }
    if (it->second.read)
        it->second.read(component, fields);
    fields.Finish();
}

}  // namespace engine
