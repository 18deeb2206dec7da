/*
 * Handles an entity's two framework hooks: OnInit looks up the animator once, and OnShow takes the
 * record of this show and applies its id and pose to the object.
 */
#include "game/entity/entity.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "framework/log.h"

namespace ZorSpace {

void Entity::OnInit(const framework::UserDataPtr& userData) {
    framework::EntityLogic::OnInit(userData);
    m_CachedAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void Entity::OnShow(const framework::UserDataPtr& userData) {
    framework::EntityLogic::OnShow(userData);
    // Gives null for a payload of another type, and replaces the previous show's record even then,
    // so Data() must be checked.
    m_EntityData = std::dynamic_pointer_cast<EntityData>(userData);
    if (!m_EntityData) {
        framework::Log::Error("Entity data is invalid.");
        return;
    }
    gameObject()->SetName(fmt::format("[Entity {}]", m_EntityData->Id()));
    transform().SetPositionAndRotation(m_EntityData->Position(), m_EntityData->Rotation());
}

}  // namespace ZorSpace
