/*
 * Mounts a module on its gun when it is shown: the entity data supplies the parent transform, the
 * distance along that parent's local z axis and the gun, to which the module then adds itself.
 */
#include "game/weapons/rade_entity.h"

#include "engine/core/game_object.h"
#include "framework/entity_manager.h"
#include "game/entity/entity_extension.h"
#include "game/entity/rade_entity_data.h"
#include "game/game_entry.h"
#include "game/weapons/gun_entity.h"

namespace ZorSpace {

void RadeEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    m_Data = std::dynamic_pointer_cast<RadeEntityData>(m_EntityData);
    // Data of another type casts to null, so the module is neither placed nor added to a gun.
    if (!m_Data)
        return;
    if (engine::Transform* target = m_Data->Target.Get())
        transform().SetParent(target, false);
    transform().SetLocalRotation(engine::math::Identity());
    transform().SetLocalPosition({0.0f, 0.0f, m_Data->SizeZ});
    if (GunEntity* gun = m_Data->m_Gun.Get())
        gun->AddRadeEntity(this);
}

void RadeEntity::HideSelf() {
    if (GameEntry::Entity && GameEntry::Entity->HasEntity(Id()))
        EntityExtension::HideEntity(GameEntry::Entity, this);
}

}  // namespace ZorSpace
