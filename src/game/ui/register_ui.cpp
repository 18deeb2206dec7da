#include "engine/core/component_registry.h"
#include "game/game_registry.h"
#include "game/ui/game_forms.h"

namespace ZorSpace {

void RegisterUiTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<HomeForm>("HomeForm");
    components.Register<GameForm>("GameForm");
    components.Register<SuccessForm>("SuccessForm");
    components.Register<FailForm>("FailForm");
}

}  // namespace ZorSpace
