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
class BulletEntityData;
class RadeEntityData;
class BoxDragEntityData;
class NpcRootEntityData;
class NpcEntityData;
class DeathNpcEntityData;
class EffectData;

class EntityExtension {
public:
    /// The next serial id of the run: -1, then -2, and so on. The argument is not used.
    static int GenerateSerialId(framework::EntityManager* entityComponent);
    /// Back to the start of a run (tests).
    static void ResetSerialId() { s_SerialId = 0; }

    static void HideEntity(framework::EntityManager* entityComponent, framework::EntityLogic* entity);

    static void ShowPlane(framework::EntityManager* e, std::shared_ptr<PlaneEntityData> data);
    static void ShowPlayerGun(framework::EntityManager* e, std::shared_ptr<GunEntityData> data);
    static void ShowMonsterRoot(framework::EntityManager* e, std::shared_ptr<MonsterRootEntityData> data);
    static void ShowMonster(framework::EntityManager* e, std::shared_ptr<MonsterEntityData> data);
    static void ShowBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> data);
    static void ShowAnimBullet(framework::EntityManager* e, std::shared_ptr<BulletEntityData> data);
    static void ShowRade(framework::EntityManager* e, std::shared_ptr<RadeEntityData> data);
    static void ShowBoxRade(framework::EntityManager* e, std::shared_ptr<BoxDragEntityData> data);
    static void ShowNpcRoot(framework::EntityManager* e, std::shared_ptr<NpcRootEntityData> data);
    static void ShowNpc(framework::EntityManager* e, std::shared_ptr<NpcEntityData> data);
    static void ShowDeathNpc(framework::EntityManager* e, std::shared_ptr<DeathNpcEntityData> data);
    static void ShowEffect(framework::EntityManager* e, std::shared_ptr<EffectData> data);

private:
    static void ShowEntity(framework::EntityManager* entityComponent, std::string_view logicType,
                           std::string_view entityGroup, int priority, std::shared_ptr<EntityData> data);

    static inline int s_SerialId = 0;
};

}  // namespace ZorSpace
