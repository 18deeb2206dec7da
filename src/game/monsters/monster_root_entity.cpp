#include "game/monsters/monster_root_entity.h"

namespace ZorSpace {

void MonsterRootEntity::StartMove1() {
    m_Moving = true;
    MoveSpeed = 0.5f;
}

void MonsterRootEntity::ShowFirstGameMonster() {}

}  // namespace ZorSpace
