#include "game/entity/entity_extension.h"

#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/log.h"
#include "game/data/dr_entity.h"
#include "game/entity/entity_data.h"
#include "game/flow/asset_utility.h"
#include "game/game_entry.h"

namespace ZorSpace {

int EntityExtension::GenerateSerialId(framework::EntityManager* /*entityComponent*/) {
    return --s_SerialId;
}

void EntityExtension::HideEntity(framework::EntityManager* entityComponent, framework::EntityLogic* entity) {
    if (entityComponent && entity)
        entityComponent->HideEntity(*entity);
}

void EntityExtension::ShowEntity(framework::EntityManager* entityComponent, std::string_view logicType,
                                 std::string_view entityGroup, int priority,
                                 std::shared_ptr<EntityData> data) {
    if (!data) {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DREntity>() : nullptr;
    const DREntity* row = table ? table->GetDataRow(data->TypeId()) : nullptr;
    if (!row) {
        framework::Log::Warning("Can not load entity id '{}' from data table.", data->TypeId());
        return;
    }
    if (!entityComponent)
        return;
    int id = data->Id();
    entityComponent->ShowEntity(id, logicType, AssetUtility::GetEntityAsset(row->AssetName()), entityGroup,
                                priority, std::move(data));
}

void EntityExtension::ShowPlane(framework::EntityManager* e, std::shared_ptr<PlaneEntityData> d) {
    ShowEntity(e, "PlaneEntity", "Plane", 90, std::move(d));
}
void EntityExtension::ShowPlayerGun(framework::EntityManager* e, std::shared_ptr<GunEntityData> d) {
    ShowEntity(e, "MyPlayerEntity", "Gun", 90, std::move(d));
}
void EntityExtension::ShowMonsterRoot(framework::EntityManager* e, std::shared_ptr<MonsterRootEntityData> d) {
    ShowEntity(e, "MonsterRootEntity", "Monster", 90, std::move(d));
}
void EntityExtension::ShowMonster(framework::EntityManager* e, std::shared_ptr<MonsterEntityData> d) {
    ShowEntity(e, "MonsterEntity", "Monster", 90, std::move(d));
}
void EntityExtension::ShowBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> d) {
    ShowEntity(e, "BulletEntity", "Bullet", 90, std::move(d));
}
void EntityExtension::ShowAnimBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> d) {
    ShowEntity(e, "BulletAnimEntity", "Bullet", 90, std::move(d));
}
void EntityExtension::ShowRade(framework::EntityManager* e, std::shared_ptr<RadeEntityData> d) {
    ShowEntity(e, "RadeEntity", "Rade", 90, std::move(d));
}
void EntityExtension::ShowBoxRade(framework::EntityManager* e, std::shared_ptr<BoxDragEntityData> d) {
    ShowEntity(e, "BoxDragEntity", "Rade", 90, std::move(d));
}
void EntityExtension::ShowNpcRoot(framework::EntityManager* e, std::shared_ptr<NpcRootEntityData> d) {
    ShowEntity(e, "NpcRootEntity", "Npc", 80, std::move(d));
}
void EntityExtension::ShowNpc(framework::EntityManager* e, std::shared_ptr<NpcEntityData> d) {
    ShowEntity(e, "NpcEntity", "Npc", 80, std::move(d));
}
void EntityExtension::ShowDeathNpc(framework::EntityManager* e, std::shared_ptr<DeathNpcEntityData> d) {
    ShowEntity(e, "DeathNpcEntity", "Npc", 80, std::move(d));
}
void EntityExtension::ShowEffect(framework::EntityManager* e, std::shared_ptr<EffectData> d) {
    ShowEntity(e, "Effect", "Effect", 80, std::move(d));
}

}  // namespace ZorSpace
