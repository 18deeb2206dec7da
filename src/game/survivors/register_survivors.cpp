/*
 * Registers the survivor types under string names in two registries: the components go to the
 * engine's ComponentRegistry, the entity logics to the framework's EntityLogicRegistry.
 */
#include "engine/core/component_registry.h"
#include "framework/entity_logic_registry.h"
#include "game/game_registry.h"
#include "game/survivors/death_npc_entity.h"
#include "game/survivors/npc_comp.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/survivors/npc_survivie_component.h"
#include "game/survivors/npc_survivie_control.h"

namespace ZorSpace {

// Each string is a key of its own, equal to the class name only by hand, so renaming a class
// leaves the key as it was.
void RegisterSurvivorTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<NpcSurvivieControl>("NpcSurvivieControl");
    components.Register<NpcSurvivieComponent>("NpcSurvivieComponent");
    components.Register<NpcComp>("NpcComp");
    auto& logics = framework::EntityLogicRegistry::Instance();
    logics.Register<NpcRootEntity>("NpcRootEntity");
    logics.Register<NpcEntity>("NpcEntity");
    logics.Register<DeathNpcEntity>("DeathNpcEntity");
}

}  // namespace ZorSpace
