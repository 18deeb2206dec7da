/*
 * Enters the four form types in the engine's component registry, each under its own class name as
 * the key.
 */
#include "game/ui/game_forms.h"

#include "engine/core/component_registry.h"

namespace ZorSpace {

void RegisterFormComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<HomeForm>("HomeForm");
    registry.Register<GameForm>("GameForm");
    registry.Register<SuccessForm>("SuccessForm");
    registry.Register<FailForm>("FailForm");
}

}  // namespace ZorSpace
