#pragma once
// Entity logic types by name, so that callers (and content) can show an entity with a logic type
// the framework does not know.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/entity_logic.h"

namespace framework {

class EntityLogicRegistry {
public:
    using Create = std::function<std::unique_ptr<EntityLogic>()>;

    static EntityLogicRegistry& Instance();

    /// Registers T under `name`; registering a name again replaces it.
    template <typename T>
    void Register(std::string name) {
        Add(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::type_index type, Create create);

    bool Has(std::string_view name) const { return byName_.count(name) != 0; }
    /// A new logic of that name, or nullptr.
    std::unique_ptr<EntityLogic> Make(std::string_view name) const;
    /// The registered name of a type, or "" when it is not registered (valid until re-registration).
    std::string_view NameOf(std::type_index type) const;
    /// The type registered under the name (typeid(void) when none).
    std::type_index TypeOf(std::string_view name) const;

private:
    struct Entry {
        std::type_index type;
        Create create;
    };
    std::map<std::string, Entry, std::less<>> byName_;
};

}  // namespace framework
