#include "game/entity/entity_data.h"

#include "engine/core/game_object.h"
#include "game/entity/entity_extension.h"
#include "game/game_entry.h"

namespace ZorSpace {

TransformRef::TransformRef(engine::Transform* t) : object_(t ? &t->gameObject() : nullptr) {}

engine::Transform* TransformRef::Get() const {
    engine::GameObject* go = object_.Get();
    return go ? &go->transform() : nullptr;
}

EntityData::EntityData(int typeId)
    : m_Id(EntityExtension::GenerateSerialId(GameEntry::Entity)), m_TypeId(typeId) {}

}  // namespace ZorSpace
