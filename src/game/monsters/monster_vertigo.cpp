/*
 * Counts down the stun time kept on the monster itself, then picks the state that follows.
 */
#include "game/monsters/monster_vertigo.h"

#include "game/monsters/monster_entity.h"

namespace ZorSpace {

void MonsterVertigo::OnEnter() {}

void MonsterVertigo::OnStay(float deltaTime) {
    MonsterEntity* monster = Owner();
    monster->m_VertigoTime -= deltaTime;
    if (monster->m_VertigoTime <= 0.0f) {
        // A distance of exactly 5 still leads to Run, not Sprint.
        if (monster->DistanceWithTarget() > 5.0f)
            monster->ChangeState(MonsterState::Sprint);
        else
            monster->ChangeState(MonsterState::Run);
    }
}

void MonsterVertigo::OnExit() {}

}  // namespace ZorSpace
