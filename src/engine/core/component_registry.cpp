/*
 * Builds components from content by type name and records what each was built from. Make either
 * copies a stored prototype or creates a component and reads its fields, then attaches the record;
 * Apply reads overrides onto an existing component and merges them into its record. Prototypes are
 * keyed by the address of the content object and checked against the entry and a weak pointer
 * before use.
 */
#include "engine/core/component_registry.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_record.h"
#include "engine/core/content_root.h"

namespace engine {
namespace {

// An override's fields over what the component was made from; a null keeps the value, as reading does.
void MergeFields(nlohmann::json& into, const nlohmann::json& patch) {
    // Objects merge member by member, anything else is replaced whole: {"a":{"x":1,"y":2}} patched
    // with {"a":{"y":5},"b":null} becomes {"a":{"x":1,"y":5}}.
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        if (it->is_null())
            continue;
        auto at = into.find(it.key());
        if (at != into.end() && at->is_object() && it->is_object())
            MergeFields(*at, *it);
        else
            into[it.key()] = *it;
    }
}

}  // namespace

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Registering a name again replaces the entry in its old map node, so its address stays the same.
// FromPrototype's comparison of entries could not notice that, which is why the prototypes are
// cleared here.
void ComponentRegistry::Register(std::string name, Create create, Read read) {
    const auto it =
        entries_.insert_or_assign(std::move(name), Entry{std::move(create), std::move(read)}).first;
    byName_[it->first] = &it->second;
    prototypes_.clear();  // made by what may have just been replaced
}

bool ComponentRegistry::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, entry] : entries_)
        out.push_back(name);
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name, FieldReader& fields,
                                                   std::shared_ptr<const nlohmann::json> kept) const {
    const Entry* found = Find(name);
    if (!found) {
        throw ContentError(fields.file() + ": " + fields.path() + ": unknown component type '" +
                           std::string(name) + "'");
    }
    const Entry& entry = *found;
    // Copies go by the content object being read, which `kept` holds.
    const bool copied = entry.copy && kept && kept.get() == &fields.object();
    std::unique_ptr<Component> c = copied ? FromPrototype(entry, kept.get()) : nullptr;
    if (!c) {
        c = entry.create();
        // Counted before and after the read: if the read bound an object reference, the result
        // belongs to this one instance and must not become a prototype.
        const std::size_t bound = fields.boundReferences();
        if (entry.read)
            entry.read(*c, fields);
        fields.Finish();
        if (copied && fields.boundReferences() == bound)
            KeepPrototype(entry, kept, *c);
    }
    auto record = std::make_unique<ComponentRecord>();
    record->registry = this;
    record->type = std::string(name);
    if (kept) {
        record->fields = std::move(kept);
    } else {
        // With no shared content object to hold, the record gets its own copy, less the "type"
        // member that record->type already covers.
        auto own = std::make_shared<nlohmann::json>(fields.object());
        own->erase("type");
        record->fields = std::move(own);
    }
    c->record_ = std::move(record);
    return c;
}

std::unique_ptr<Component> ComponentRegistry::FromPrototype(const Entry& entry,
                                                            const nlohmann::json* fields) const {
    auto it = prototypes_.find(fields);
    // A new document may land at a dead one's address; the expired pointer makes that a miss, and
    // the fresh read then overwrites the slot.
    if (it == prototypes_.end() || it->second.entry != &entry || it->second.fields.expired())
        return nullptr;
    // The same content object read the same way the first time, unknown fields and all.
    return entry.copy(*it->second.component);
}

void ComponentRegistry::KeepPrototype(const Entry& entry, const std::shared_ptr<const nlohmann::json>& fields,
                                      const Component& read) const {
    // Documents come and go (a cache cleared, content reloaded): sweep out the dead now and then.
    if (prototypes_.size() >= 2 * prunedAt_ + 64) {
        // The limit grows with the survivors, so sweeps stay rare: the first comes at 64
        // prototypes, and if 50 are left the next comes at 164.
        std::erase_if(prototypes_, [](const auto& p) { return p.second.fields.expired(); });
        prunedAt_ = prototypes_.size();
    }
    // Stores a copy, so later changes to the component handed to the caller do not reach the
    // prototype.
    prototypes_[fields.get()] = Prototype{fields, &entry, entry.copy(read)};
}

// `name` must be the component's own registered type, since a reader set by Register<T> casts to T
// without a check.
void ComponentRegistry::Apply(std::string_view name, Component& component, FieldReader& fields) const {
    const Entry* entry = Find(name);
    if (!entry) {
        throw ContentError(fields.file() + ": " + fields.path() + ": unknown component type '" +
                           std::string(name) + "'");
    }
    if (entry->read)
        entry->read(component, fields);
    fields.Finish();
    if (!component.record_) {
        component.record_ = std::make_unique<ComponentRecord>();
        component.record_->registry = this;
        component.record_->type = std::string(name);
    }
    // Merged into a new object because the current fields may be shared with other instances. This
    // comes after the read, so a read that throws leaves the record as it was.
    auto merged = component.record_->fields ? std::make_shared<nlohmann::json>(*component.record_->fields)
                                            : std::make_shared<nlohmann::json>(nlohmann::json::object());
    MergeFields(*merged, fields.object());
    component.record_->fields = std::move(merged);
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    std::type_index type(typeid(component));
    for (auto& [name, entry] : entries_) {
        // Only the exact type matches, not a base class. A type registered under two names gets
        // the one that sorts first.
        if (entry.type == type)
            return name;
    }
    return {};
}

bool ComponentRegistry::ReceivesTriggers(const Component& component) const {
    std::type_index type(typeid(component));
    for (auto& [name, entry] : entries_) {
        if (entry.type == type)
            return entry.receivesTriggers;
    }
    // A type that was never registered with Register<T> ends here, even if it overrides the hook.
    return false;
}

}  // namespace engine
