#include "game/monsters/monster_sprint.h"

#include "engine/core/game_object.h"
#include "game/entity/monster_entity_data.h"
#include "game/monsters/monster_entity.h"

namespace ZorSpace {

void MonsterSprint::OnEnter() {
    MonsterEntity* monster = Owner();
    KeepTime = monster->MonsterData() ? monster->MonsterData()->PursuitTime3 : 0.0f;
    engine::Transform* target = monster->Target();
    // A dash of no length (or with no place to go) stands still and ends in its attack all the same.
    if (target && KeepTime > 0.0f)
        MoveSpeed = (target->position() - monster->transform().position()) / KeepTime;
    else
        MoveSpeed = engine::Vec3(0.0f);
}

void MonsterSprint::OnStay(float deltaTime) {
    MonsterEntity* monster = Owner();
    engine::Transform& t = monster->transform();
    t.SetPosition(t.position() + MoveSpeed * deltaTime);
    KeepTime -= deltaTime;
    if (KeepTime <= 0.0f)
        monster->ChangeState(MonsterState::Attrack);
    if (MoveSpeed != engine::Vec3(0.0f)) {
        engine::Quat look = engine::math::LookRotation(MoveSpeed, engine::math::kUp);
        t.SetRotation(engine::math::Lerp(t.rotation(), look, 0.1f));
    }
}

void MonsterSprint::OnExit() {}

}  // namespace ZorSpace
