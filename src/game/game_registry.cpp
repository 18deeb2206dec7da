#include "game/game_registry.h"

#include "engine/core/component_registry.h"
#include "framework/entity_logic_registry.h"
#include "game/camera/camerafollow.h"
#include "game/entity/effect.h"
#include "game/flow/game.h"
#include "game/monsters/monster_root_entity.h"
#include "game/platform/platform_components.h"
#include "game/survivors/npc_root_entity.h"
#include "game/survivors/npc_survivie_control.h"
#include "game/ui/game_forms.h"
#include "game/weapons/building_component.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"

namespace ZorSpace {

void RegisterGameTypes() {
    RegisterFlowComponents();
    RegisterCameraComponents();
    RegisterPlatformComponents();
    RegisterFormComponents();
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<NpcSurvivieControl>("NpcSurvivieControl");
    components.Register<NpcSurvivieComponent>("NpcSurvivieComponent");
    components.Register<BuildingComponent>("BuildingComponent");

    auto& logic = framework::EntityLogicRegistry::Instance();
    logic.Register<PlaneEntity>("PlaneEntity");
    logic.Register<MyPlayerEntity>("MyPlayerEntity");
    logic.Register<MonsterRootEntity>("MonsterRootEntity");
    logic.Register<NpcRootEntity>("NpcRootEntity");
    logic.Register<Effect>("Effect");
}

}  // namespace ZorSpace
