#include "engine/core/component_registry.h"
#include "framework/entity_logic_registry.h"
#include "game/game_registry.h"
#include "game/survivors/npc_root_entity.h"
#include "game/survivors/npc_survivie_control.h"

namespace ZorSpace {

void RegisterSurvivorTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<NpcSurvivieControl>("NpcSurvivieControl");
    components.Register<NpcSurvivieComponent>("NpcSurvivieComponent");
    framework::EntityLogicRegistry::Instance().Register<NpcRootEntity>("NpcRootEntity");
}

}  // namespace ZorSpace
