/*
 * Runs a corpse's short life: OnShow resets the countdown and starts the fall clip, then OnUpdate
 * counts down, levels the body and asks for it to be hidden.
 */
#include "game/survivors/death_npc_entity.h"

#include "engine/core/transform.h"
#include "framework/entity_manager.h"
#include "game/data/content_names.h"
#include "game/entity/entity_extension.h"
#include "game/game_entry.h"

namespace ZorSpace {

void DeathNpcEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Data = std::dynamic_pointer_cast<DeathNpcEntityData>(userData);
    // Without this reset, a body shown a second time would start with a spent countdown and be
    // hidden on its first update.
    KeepTime = 1.0f;
    if (engine::Animator* animator = CachedAnimator())
        animator->CrossFade(ContentNames::kSurvivorFall, 0.1f);
}

void DeathNpcEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    KeepTime -= elapseSeconds;
    if (KeepTime <= 0.0f && GameEntry::Entity && GameEntry::Entity->HasEntity(Id()))
        EntityExtension::HideEntity(GameEntry::Entity, this);
    const engine::Vec3 e = transform().localEulerAngles();
    // Takes a tenth off the x angle per update, whatever the frame time: 40 becomes 36, then 32.4.
    transform().SetLocalEulerAngles(engine::math::LerpVec(e, engine::Vec3(0.0f, e.y, e.z), 0.1f));
}

}  // namespace ZorSpace
