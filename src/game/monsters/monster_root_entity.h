#pragma once
// The monster group: the horde's anchor on the road spline, which sets the travel speed of both
// groups. Its "PointRoot" children are the places in the horde; it shows the level's monsters one by
// one at their birth points, keeps the living ones in order (the first two attack) and wins the level
// when the last one dies.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/entity/entity.h"
#include "game/entity/transform_ref.h"

namespace spline {
class SplineFollower;
}

namespace ZorSpace {

class MonsterEntity;
class MonsterRootEntityData;

class MonsterRootEntity : public Entity {
public:
    void StartMove1();
    void StartMove2();
    void StopMove();
    void SetStop(bool stop);
    void ShowFirstGameMonster();
    void ShowFirstMonster();
    /// Shows the level's monster number `count` at birth point `count`. A number outside the level
    /// row's six monster ids throws the row's framework::Error.
    void ShowMonster(int count);
    /// The monster at index 0, or null when none lives.
    engine::Transform* GetFirstMonsterTranform() const;
    void AddMonster(MonsterEntity* monster);
    void MinMonster(MonsterEntity* monster);

    /// The living monsters in the order they were shown.
    std::vector<MonsterEntity*> CachedMonsters() const;
    engine::Transform* PointRoot() const { return m_PointRoot.Get(); }
    spline::SplineFollower* Follower() const;

    bool IsStop = true;
    float MoveSpeed = 0.0f;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void ShowMonsterAt(int n, bool first);
    void InitSpline();
    void LayOutPlaces();
    /// Gives every living monster its index and place.
    void Renumber();
    engine::Routine DelayShowGameOver();

    engine::Ref<spline::SplineFollower> m_Follower;
    std::shared_ptr<MonsterRootEntityData> m_Data;
    std::vector<engine::Ref<MonsterEntity>> m_CachedMonster;
    TransformRef m_PointRoot;
    bool m_WarnedFewPlaces = false;
};

}  // namespace ZorSpace
