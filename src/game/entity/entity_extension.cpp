/*
 * Sends records to the framework's entity manager. Each public show method picks a logic class,
 * group and priority, then goes through the one private template, which checks the record, finds
 * its entity-table row by type id and asks the manager to show the row's asset under the record's
 * serial id. The record travels along as the payload that Entity::OnShow expects. Serial ids come
 * from one static counter that EntityData's constructor steps.
 */
#include "game/entity/entity_extension.h"

#include <type_traits>

#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/log.h"
#include "game/data/dr_entity.h"
#include "game/entity/box_drag_entity_data.h"
#include "game/entity/bullet_entity_data.h"
#include "game/entity/death_npc_entity_data.h"
#include "game/entity/effect.h"
#include "game/entity/effect_data.h"
#include "game/entity/gun_entity_data.h"
#include "game/entity/monster_entity_data.h"
#include "game/entity/monster_root_entity_data.h"
#include "game/entity/npc_entity_data.h"
#include "game/entity/npc_root_entity_data.h"
#include "game/entity/plane_entity_data.h"
#include "game/entity/rade_entity_data.h"
#include "game/flow/asset_utility.h"
#include "game/game_entry.h"
#include "game/monsters/monster_entity.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/death_npc_entity.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/box_drag_entity.h"
#include "game/weapons/bullet_entity.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"
#include "game/weapons/rade_entity.h"

namespace ZorSpace {

// Steps first, then returns: from 0 the first call gives -1, so the start value itself is not
// handed out. The counter is a plain int without a lock, so create records on one thread.
int EntityExtension::GenerateSerialId(framework::EntityManager* /*entityComponent*/) {
    return --s_SerialId;
}

void EntityExtension::HideEntity(framework::EntityManager* entityComponent, framework::EntityLogic* entity) {
    if (entityComponent && entity)
        entityComponent->HideEntity(*entity);
}

// Defined here rather than in the header, so only this source file can instantiate it; a new kind
// needs its own show method below.
template <typename TLogic>
void EntityExtension::ShowEntity(framework::EntityManager* entityComponent, std::string_view entityGroup,
                                 int priority, std::shared_ptr<EntityData> data) {
    static_assert(std::is_base_of_v<Entity, TLogic>, "a shown kind's logic derives from Entity");
    if (!data) {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    const auto* table = GameEntry::DataTable ? GameEntry::DataTable->GetDataTable<DREntity>() : nullptr;
    const DREntity* row = table ? table->GetDataRow(data->TypeId()) : nullptr;
    if (!row) {
        // With no table there is nothing to track misses, so each call warns; with one, FirstMiss
        // decides whether this id is reported again.
        if (!table || table->FirstMiss(data->TypeId()))
            framework::Log::Warning("Can not load entity id '{}' from data table.", data->TypeId());
        return;
    }
    // Checked after the row, so a bad type id is still logged when there is no manager.
    if (!entityComponent)
        return;
    // Read before the call: the order of evaluating arguments is unspecified, so data->Id() beside
    // std::move(data) could meet an emptied pointer.
    int id = data->Id();
    entityComponent->ShowEntity<TLogic>(id, AssetUtility::GetEntityAsset(row->AssetName()), entityGroup,
                                        priority, std::move(data));
}

void EntityExtension::ShowPlane(framework::EntityManager* e, std::shared_ptr<PlaneEntityData> d) {
    ShowEntity<PlaneEntity>(e, "Plane", 90, std::move(d));
}
void EntityExtension::ShowPlayerGun(framework::EntityManager* e, std::shared_ptr<GunEntityData> d) {
    ShowEntity<MyPlayerEntity>(e, "Gun", 90, std::move(d));
}
void EntityExtension::ShowMonsterRoot(framework::EntityManager* e, std::shared_ptr<MonsterRootEntityData> d) {
    ShowEntity<MonsterRootEntity>(e, "Monster", 90, std::move(d));
}
void EntityExtension::ShowMonster(framework::EntityManager* e, std::shared_ptr<MonsterEntityData> d) {
    ShowEntity<MonsterEntity>(e, "Monster", 90, std::move(d));
}
void EntityExtension::ShowNpcRoot(framework::EntityManager* e, std::shared_ptr<NpcRootEntityData> d) {
    ShowEntity<NpcRootEntity>(e, "Npc", 80, std::move(d));
}
void EntityExtension::ShowBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> d) {
    ShowEntity<BulletEntity>(e, "Bullet", 90, std::move(d));
}
// Takes the same record type as ShowBullet; only the logic class differs, so the choice of method
// decides how the bullet behaves.
void EntityExtension::ShowAnimBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> d) {
    ShowEntity<BulletAnimEntity>(e, "Bullet", 90, std::move(d));
}
void EntityExtension::ShowRade(framework::EntityManager* e, std::shared_ptr<RadeEntityData> d) {
    ShowEntity<RadeEntity>(e, "Rade", 90, std::move(d));
}
// Boxes share the "Rade" group with the modules of ShowRade, so anything done to that group
// reaches both.
void EntityExtension::ShowBoxRade(framework::EntityManager* e, std::shared_ptr<BoxDragEntityData> d) {
    ShowEntity<BoxDragEntity>(e, "Rade", 90, std::move(d));
}
void EntityExtension::ShowNpc(framework::EntityManager* e, std::shared_ptr<NpcEntityData> d) {
    ShowEntity<NpcEntity>(e, "Npc", 80, std::move(d));
}
void EntityExtension::ShowDeathNpc(framework::EntityManager* e, std::shared_ptr<DeathNpcEntityData> d) {
    ShowEntity<DeathNpcEntity>(e, "Npc", 80, std::move(d));
}
void EntityExtension::ShowEffect(framework::EntityManager* e, std::shared_ptr<EffectData> d) {
    ShowEntity<Effect>(e, "Effect", 80, std::move(d));
}

}  // namespace ZorSpace
