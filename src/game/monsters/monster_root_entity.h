#pragma once
// The monster group as an entity. The level flow shows it first and asks it to start the chase; the
// horde itself comes with the monster group's own code.

#include "game/entity/entity.h"

namespace ZorSpace {

class MonsterRootEntity : public Entity {
public:
    void StartMove1();
    void ShowFirstGameMonster();
    /// The first monster's transform, or null while it has not appeared.
    engine::Transform* GetFirstMonsterTranform() const { return m_FirstMonster.Get(); }

    /// Travel speed of both groups, world units per second; the gun holds fire while it is 0.
    float MoveSpeed = 0.0f;

protected:
    TransformRef m_FirstMonster;
    bool m_Moving = false;
};

}  // namespace ZorSpace
