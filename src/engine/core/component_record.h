#pragma once
// What the registry made a component from: its type name and fields, and the objects its reference
// fields named. A copy of the object is made from it the way the content made the original.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class ComponentRegistry;
class GameObject;

struct ComponentRecord {
    const ComponentRegistry* registry = nullptr;
    std::string type;
    /// Made by a load: the content object itself ("type" included), shared by every instance made from
    /// it; an override gives its component a merged copy of its own.
    std::shared_ptr<const nlohmann::json> fields;
    /// Field path below the component ("/template") to the object it named.
    std::vector<std::pair<std::string, Ref<GameObject>>> references;
};

}  // namespace engine
