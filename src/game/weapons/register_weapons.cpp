/*
 * Binds type names to weapon classes: the component goes into the engine's component registry, the
 * entity logic classes into the framework's.
 */
#include "engine/core/component_registry.h"
#include "framework/entity_logic_registry.h"
#include "game/game_registry.h"
#include "game/weapons/box_drag_entity.h"
#include "game/weapons/building_component.h"
#include "game/weapons/bullet_entity.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"
#include "game/weapons/rade_entity.h"

namespace ZorSpace {

void RegisterWeaponTypes() {
    engine::ComponentRegistry::Instance().Register<BuildingComponent>("BuildingComponent");
    auto& logic = framework::EntityLogicRegistry::Instance();
    // The key is plain text, separate from the class name: renaming a class leaves its key as it
    // was, so lookups by that text go on working.
    logic.Register<PlaneEntity>("PlaneEntity");
    logic.Register<MyPlayerEntity>("MyPlayerEntity");
    logic.Register<BulletEntity>("BulletEntity");
    logic.Register<BulletAnimEntity>("BulletAnimEntity");
    logic.Register<RadeEntity>("RadeEntity");
    logic.Register<BoxDragEntity>("BoxDragEntity");
}

}  // namespace ZorSpace
