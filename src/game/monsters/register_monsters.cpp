#include "framework/entity_logic_registry.h"
#include "game/game_registry.h"
#include "game/monsters/monster_root_entity.h"

namespace ZorSpace {

void RegisterMonsterTypes() {
    framework::EntityLogicRegistry::Instance().Register<MonsterRootEntity>("MonsterRootEntity");
}

}  // namespace ZorSpace
