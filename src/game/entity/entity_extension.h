#pragma once
// Showing and hiding the game's entities: each show operation fixes the logic class, entity group and
// priority of one kind; the entity table turns the record's type id into the asset. Also hands out the
// run's serial ids (-1, -2, ...).

#include <memory>
#include <string_view>

namespace framework {
class EntityManager;
class EntityLogic;
}  // namespace framework

namespace ZorSpace {

class EntityData;
class PlaneEntityData;
class GunEntityData;
class MonsterRootEntityData;
class MonsterEntityData;
class NpcRootEntityData;
class NpcEntityData;
class DeathNpcEntityData;
class EffectData;
class BulletEntityData;
class RadeEntityData;
class BoxDragEntityData;

class EntityExtension {
public:
    /// The next serial id of the run: -1, then -2, and so on. The argument is not used.
    static int GenerateSerialId(framework::EntityManager* entityComponent);
    /// Back to the start of a run (tests).
    static void ResetSerialId() { s_SerialId = 0; }

    static void HideEntity(framework::EntityManager* entityComponent, framework::EntityLogic* entity);

    /// PlaneEntity in "Plane", priority 90.
    static void ShowPlane(framework::EntityManager* e, std::shared_ptr<PlaneEntityData> data);
    /// MyPlayerEntity (the gun that takes the player's touches) in "Gun", priority 90.
    static void ShowPlayerGun(framework::EntityManager* e, std::shared_ptr<GunEntityData> data);
    /// MonsterRootEntity in "Monster", priority 90.
    static void ShowMonsterRoot(framework::EntityManager* e, std::shared_ptr<MonsterRootEntityData> data);
    /// MonsterEntity (one monster of the horde) in "Monster", priority 90.
    static void ShowMonster(framework::EntityManager* e, std::shared_ptr<MonsterEntityData> data);
    /// NpcRootEntity in "Npc", priority 80.
    static void ShowNpcRoot(framework::EntityManager* e, std::shared_ptr<NpcRootEntityData> data);
    /// BulletEntity in "Bullet", priority 90.
    static void ShowBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> data);
    /// BulletAnimEntity (the desk's short bullet) in "Bullet", priority 90.
    static void ShowAnimBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> data);
    /// RadeEntity in "Rade", priority 90.
    static void ShowRade(framework::EntityManager* e, std::shared_ptr<RadeEntityData> data);
    /// BoxDragEntity (a weapon box on the desk) in "Rade", priority 90.
    static void ShowBoxRade(framework::EntityManager* e, std::shared_ptr<BoxDragEntityData> data);
    /// NpcEntity (one survivor) in "Npc", priority 80.
    static void ShowNpc(framework::EntityManager* e, std::shared_ptr<NpcEntityData> data);
    /// DeathNpcEntity (a survivor's corpse) in "Npc", priority 80.
    static void ShowDeathNpc(framework::EntityManager* e, std::shared_ptr<DeathNpcEntityData> data);
    /// Effect in "Effect", priority 80.
    static void ShowEffect(framework::EntityManager* e, std::shared_ptr<EffectData> data);

private:
    /// Shows `data` with the logic class TLogic: warns and shows nothing without a record or without
    /// the record's row in the entity table.
    template <typename TLogic>
    static void ShowEntity(framework::EntityManager* entityComponent, std::string_view entityGroup,
                           int priority, std::shared_ptr<EntityData> data);

    static inline int s_SerialId = 0;
};

}  // namespace ZorSpace
