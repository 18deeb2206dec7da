#include "game/monsters/monster_root_entity.h"

namespace ZorSpace {

void MonsterRootEntity::StartMove1() {
    m_Moving = true;
}

void MonsterRootEntity::ShowFirstGameMonster() {}

}  // namespace ZorSpace
