/*
 * Runs the pursuit state: each tick counts GraspTime down, then lets the monster move towards its
 * place at a speed refreshed from the time left.
 */
#include "game/monsters/monster_run_state.h"

#include "game/entity/monster_entity_data.h"
#include "game/monsters/monster_entity.h"

namespace ZorSpace {

void MonsterRunState::OnEnter() {
    GraspTime = Owner()->MonsterData() ? Owner()->MonsterData()->PursuitTime1 : 0.0f;
}

void MonsterRunState::OnStay(float deltaTime) {
    MonsterEntity* monster = Owner();
    GraspTime -= deltaTime;
    if (GraspTime <= 0.0f) {
        // Monsters at index 2 or more pursue for another second; RefreshMoveSpeed thus always gets
        // a time above zero.
        GraspTime = 1.0f;
        if (monster->CahcedIndex < 2) {
            monster->ChangeState(MonsterState::Attrack);
            return;
        }
    }
    monster->RefreshMoveSpeed(GraspTime);
    monster->MoveAndLookAtTarget(deltaTime);
}

void MonsterRunState::OnExit() {}

}  // namespace ZorSpace
