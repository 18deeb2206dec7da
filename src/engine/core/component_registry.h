#pragma once
// Maps the type names content files use to component factories. Each entry makes a component and
// reads its fields; the same reader applies a prefab instance's overrides to an existing component.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Whether T (or a class between it and Component) overrides OnTriggerEnter. An override that is not
/// public cannot be named from here, and only an override can hide the base's public hook.
template <typename T>
constexpr bool OverridesTriggerEnter() {
    if constexpr (requires { &T::OnTriggerEnter; })
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    else
        return true;
}

class ComponentRegistry {
public:
    using Create = std::function<std::unique_ptr<Component>()>;
    using Read = std::function<void(Component&, FieldReader&)>;
    using Copy = std::function<std::unique_ptr<Component>(const Component&)>;

    ComponentRegistry() = default;
    // Its name index points into its own entries.
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    static ComponentRegistry& Instance();

    void Register(std::string name, Create create, Read read);
    /// Registers T under `name`; `read` fills its fields (it may be empty for components with none).
    template <typename T>
    void Register(std::string name, std::function<void(T&, FieldReader&)> read = {}) {
        std::string key = name;
        Register(
            std::move(name), [] { return std::make_unique<T>(); },
            [read](Component& c, FieldReader& f) {
                if (read)
                    read(static_cast<T&>(c), f);
            });
        Entry& entry = entries_[key];
        entry.type = std::type_index(typeid(T));
        entry.receivesTriggers = OverridesTriggerEnter<T>();
    }
    /// Registers T as Register<T> does, but a content object read once is not read again: the later
    /// components made from it (every instance of a prefab) are copies of the first one. Only for a
    /// type whose read depends on the fields alone (and on content that stays as it is), logs nothing
    /// and keeps nothing outside the component, and whose copy constructor copies what the read set.
    /// A read that names objects (reference fields) is read each time all the same.
    template <typename T>
    void RegisterCopied(std::string name, std::function<void(T&, FieldReader&)> read) {
        static_assert(std::is_copy_constructible_v<T>, "a copied component type needs a copy constructor");
        std::string key = name;
        Register<T>(std::move(name), std::move(read));
        entries_[key].copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    }

    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    /// Makes the component and reads its fields (unknown fields are an error). `kept`, when given,
    /// holds the same fields (a "type" member aside), for the record: instances of one prefab share it;
    /// for a RegisterCopied type it also names the content object whose first read later ones copy.
    std::unique_ptr<Component> Make(std::string_view name, FieldReader& fields,
                                    std::shared_ptr<const nlohmann::json> kept = nullptr) const;
    /// Reads fields onto an existing component of that type.
    void Apply(std::string_view name, Component& component, FieldReader& fields) const;
    /// The name the component's type was registered under with Register<T> ("" when none).
    std::string NameOf(const Component& component) const;
    /// Whether the component's registered type reacts to trigger contacts (it overrides
    /// OnTriggerEnter), so it only works on an object that a trigger contact reaches.
    bool ReceivesTriggers(const Component& component) const;

private:
    struct Entry {
        Create create;
        Read read;
        Copy copy;  // set by RegisterCopied
        std::type_index type = std::type_index(typeid(void));
        bool receivesTriggers = false;
    };
    // A copied type's component as its content object's first read made it. The object is named by
    // its address while its document lives (the weak pointer tells), and the document is not kept.
    struct Prototype {
        std::weak_ptr<const nlohmann::json> fields;
        const Entry* entry = nullptr;
        std::unique_ptr<Component> component;
    };
    std::unique_ptr<Component> FromPrototype(const Entry& entry, const nlohmann::json* fields) const;
    void KeepPrototype(const Entry& entry, const std::shared_ptr<const nlohmann::json>& fields,
                       const Component& read) const;

    /// The entry registered under `name`, or null.
    const Entry* Find(std::string_view name) const {
        auto it = byName_.find(name);
        return it != byName_.end() ? it->second : nullptr;
    }

    std::map<std::string, Entry, std::less<>> entries_;
    // The same entries by name hashed (a load looks a type up for every component it makes); the
    // keys are the map's own, whose nodes stay put.
    std::unordered_map<std::string_view, const Entry*> byName_;
    mutable std::map<const nlohmann::json*, Prototype> prototypes_;
    mutable std::size_t prunedAt_ = 0;  // prototypes kept after the last sweep of dead ones
};

}  // namespace engine
