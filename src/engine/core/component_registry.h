#pragma once
// Maps the type names content files use to component factories. Each entry makes a component and
// reads its fields; the same reader applies a prefab instance's overrides to an existing component.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {

class ComponentRegistry {
public:
    using Create = std::function<std::unique_ptr<Component>()>;
    using Read = std::function<void(Component&, FieldReader&)>;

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
        entries_[key].type = std::type_index(typeid(T));
    }

    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    /// Makes the component and reads its fields (unknown fields are an error).
    std::unique_ptr<Component> Make(std::string_view name, FieldReader& fields) const;
    /// Reads fields onto an existing component of that type.
    void Apply(std::string_view name, Component& component, FieldReader& fields) const;
    /// The name the component's type was registered under with Register<T> ("" when none).
    std::string NameOf(const Component& component) const;

private:
    struct Entry {
        Create create;
        Read read;
        std::type_index type = std::type_index(typeid(void));
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
