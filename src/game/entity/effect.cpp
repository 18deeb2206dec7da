/*
 * Runs an effect from the record it is shown with: each update copies the followed target's
 * position, then counts time towards hiding the entity.
 */
#include "game/entity/effect.h"

#include "engine/core/transform.h"
#include "framework/log.h"
#include "game/entity/entity_extension.h"
#include "game/game_entry.h"

namespace ZorSpace {

void Effect::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_EffectData = std::dynamic_pointer_cast<EffectData>(userData);
    // Restarts the count, so time from an earlier showing doesn't shorten this one.
    m_ElapseSeconds = 0.0f;
    if (!m_EffectData)
        framework::Log::Error("Effect data is invalid.");
}

void Effect::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    // Without its record the effect has nothing to follow or time; it waits to be hidden.
    if (!m_EffectData)
        return;
    if (engine::Transform* target = m_EffectData->FollowTarget())
        transform().SetPosition(target->position());
    // With a keep time of 3 and updates of 0.5 seconds, the sixth update hides it.
    if (m_EffectData->KeepTime() > 0.0f) {
        m_ElapseSeconds += elapseSeconds;
        if (m_ElapseSeconds >= m_EffectData->KeepTime())
            EntityExtension::HideEntity(GameEntry::Entity, this);
    }
}

}  // namespace ZorSpace
