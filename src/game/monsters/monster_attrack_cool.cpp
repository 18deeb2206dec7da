/*
 * Waits out the monster's own cool-down, then returns it to Run. Without monster data the time is
 * 0, so the first OnStay ends the wait.
 */
#include "game/monsters/monster_attrack_cool.h"

#include "game/entity/monster_entity_data.h"
#include "game/monsters/monster_entity.h"

namespace ZorSpace {

void MonsterAttrackCool::OnEnter() {
    CoolTime = Owner()->MonsterData() ? Owner()->MonsterData()->AttrackCoolTime : 0.0f;
}

void MonsterAttrackCool::OnStay(float deltaTime) {
    CoolTime -= deltaTime;
    if (CoolTime <= 0.0f)
        Owner()->ChangeState(MonsterState::Run);
    Owner()->LookAtTarget();
}

void MonsterAttrackCool::OnExit() {}

}  // namespace ZorSpace
