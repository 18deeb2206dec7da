/*
 * Gives each new record the next serial id, so building one advances the counter.
 */
#include "game/entity/entity_data.h"

#include "game/entity/entity_extension.h"
#include "game/game_entry.h"

namespace ZorSpace {

EntityData::EntityData(int typeId)
    : m_Id(EntityExtension::GenerateSerialId(GameEntry::Entity)), m_TypeId(typeId) {}

}  // namespace ZorSpace
