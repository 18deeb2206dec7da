/*
 * Registers the monster group's types by name in two registries: trigger components in the
 * component registry, entity logics in the framework's. The strings are lookup keys, so renaming a
 * class must not change them unnoticed.
 */
#include "engine/core/component_registry.h"
#include "framework/entity_logic_registry.h"
#include "game/game_registry.h"
#include "game/monsters/end_component.h"
#include "game/monsters/monster_entity.h"
#include "game/monsters/monster_root_entity.h"
#include "game/monsters/show_monster.h"

namespace ZorSpace {

void RegisterMonsterTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<ShowMonster>("ShowMonster");
    components.Register<EndComponent>("EndComponent");
    auto& logics = framework::EntityLogicRegistry::Instance();
    logics.Register<MonsterRootEntity>("MonsterRootEntity");
    logics.Register<MonsterEntity>("MonsterEntity");
}

}  // namespace ZorSpace
