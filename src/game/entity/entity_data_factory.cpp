/*
 * Builds a new record per call, filling gun and monster records from their table rows and rade and
 * box records straight from the arguments. The short overloads read the table; the long ones call
 * them and add what depends on the situation, such as a target or a position. A missing row gives
 * null, which EntityExtension::ShowEntity accepts and reports. Links to live objects are stored as
 * Ref or TransformRef.
 */
#include "game/entity/entity_data_factory.h"

#include "framework/data_table_manager.h"
#include "framework/log.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_monster.h"
#include "game/entity/box_drag_entity_data.h"
#include "game/entity/gun_entity_data.h"
#include "game/entity/monster_entity_data.h"
#include "game/entity/rade_entity_data.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"

namespace ZorSpace {
namespace {

// Null covers three cases alike: no table manager, no table of this row type, or no such row.
// Callers here copy values out of the row and do not keep the pointer.
template <typename Row>
const Row* FindRow(int id) {
    if (!GameEntry::DataTable)
        return nullptr;
    const auto* table = GameEntry::DataTable->GetDataTable<Row>();
    return table ? table->GetDataRow(id) : nullptr;
}

}  // namespace

std::shared_ptr<ZorSpace::GunEntityData> EntityDataFactory::GunEntityData(int playerId) {
    const DRGun* row = FindRow<DRGun>(playerId);
    if (!row)
        return nullptr;
    // playerId serves twice: it picked the gun row above and becomes the type id that ShowEntity
    // looks up in the entity table. ZorSpace:: is needed because the method of the same name hides
    // the class here.
    auto data = std::make_shared<ZorSpace::GunEntityData>(playerId);
    data->bulletMoveSpeed = row->MoveSpeed();
    data->FireCount = row->FireCd();
    data->Damage = row->Damage();
    return data;
}

std::shared_ptr<ZorSpace::GunEntityData> EntityDataFactory::GunEntityData(int playerId, int RadeCount,
                                                                          const std::vector<int>& RadeArr,
                                                                          const engine::Vec3& position) {
    auto data = GunEntityData(playerId);
    if (!data) {
        // A gunner id without a gun row: nothing to show (the caller's show then reports it).
        framework::Log::Error("Can not find gun id '{}' in the gun table.", playerId);
        return nullptr;
    }
    data->SetPosition(position);
    // Adds to the table value: a row giving 4 with RadeCount 2 ends at 6.
    data->FireCount += RadeCount;
    data->RadeArr = RadeArr;
    return data;
}

std::shared_ptr<ZorSpace::MonsterEntityData> EntityDataFactory::MonsterEntityData(int BallEntityId) {
    const DRMonster* row = FindRow<DRMonster>(BallEntityId);
    if (!row) {
        framework::Log::Error("Can not find monster id '{}' in the monster table.", BallEntityId);
        return nullptr;
    }
    // Unlike the gun, the type id comes from the row: BallEntityId finds the monster row, and its
    // EntityUID finds the entity-table row. The record is created after the check, so a missing
    // row uses up no serial id.
    auto data = std::make_shared<ZorSpace::MonsterEntityData>(row->EntityUID());
    data->BallEntityID = row->BallUID();
    data->DelayZ = row->DelayZ();
    data->Damage = row->Damage();
    data->PursuitTime1 = row->PursuitTime1();
    data->PursuitTime2 = row->PursuitTime2();
    data->PursuitTime3 = row->PursuitTime3();
    data->AttrackCoolTime = row->AttrackCoolTime();
    data->Hp = row->Hp();
    data->Armor1 = row->Armor1();
    data->Armor2 = row->Armor2();
    data->Armor3 = row->Armor3();
    return data;
}

std::shared_ptr<ZorSpace::MonsterEntityData> EntityDataFactory::MonsterEntityData(int BallEntityId,
                                                                                  MonsterRootEntity* root,
                                                                                  engine::Transform* Target,
                                                                                  bool first) {
    auto data = MonsterEntityData(BallEntityId);
    // Null needs no message here; the one-argument overload has already logged it.
    if (!data)
        return nullptr;
    data->Root = engine::Ref<MonsterRootEntity>(root);
    data->LifeTarget = TransformRef(Target);
    data->FirstMonster = first;
    return data;
}

std::shared_ptr<ZorSpace::RadeEntityData> EntityDataFactory::RadeEntityData(int playerId,
                                                                            engine::Transform* target,
                                                                            float sizeZ, GunEntity* gun) {
    // No table is read, so this does not return null; an unknown playerId shows up only when
    // ShowEntity looks for its entity row.
    auto data = std::make_shared<ZorSpace::RadeEntityData>(playerId);
    data->SizeZ = sizeZ;
    data->Target = TransformRef(target);
    data->m_Gun = engine::Ref<GunEntity>(gun);
    return data;
}

std::shared_ptr<ZorSpace::BoxDragEntityData> EntityDataFactory::BoxDragEntityData(int BallEntityId,
                                                                                  PlaneEntity* plan,
                                                                                  int index,
                                                                                  engine::Transform* target) {
    auto data = std::make_shared<ZorSpace::BoxDragEntityData>(BallEntityId);
    data->m_Plan = engine::Ref<PlaneEntity>(plan);
    data->m_index = index;
    data->m_Target = TransformRef(target);
    return data;
}

}  // namespace ZorSpace
