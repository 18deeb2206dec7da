#pragma once
// Finding a named node inside a model or form (a direct child first, then each child's subtree in
// child order), with a warning naming the model, the node and what goes without it when it is missing.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/log.h"

namespace ZorSpace {

struct ModelNode {
    /// The descendant of `model` named `name`; when there is none, warns
    /// "<owner> has no "<name>": <without>." and returns null. `owner` is the model's asset or form.
    static engine::Transform* Find(const engine::Transform& model, std::string_view owner,
                                   std::string_view name, std::string_view without) {
        engine::Transform* t = model.FindDeep(name);
        if (!t)
            framework::Log::Warning("{} has no \"{}\": {}.", owner, name, without);
        return t;
    }
};

}  // namespace ZorSpace
