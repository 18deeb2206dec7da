#pragma once
// One monster of the horde: it hunts its place behind the group's anchor, the two front monsters
// attack in a cycle of pursuit, attack and cool-down, its body parts take the gun's damage, a part
// knocked off stuns it, a stunned monster far from its place dashes back, and it dies at zero hit
// points.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/entity/entity.h"
#include "game/entity/fsm_machine.h"
#include "game/entity/transform_ref.h"
#include "game/monsters/monster_state.h"
#include "game/weapons/i_damage.h"

namespace ZorSpace {

class MonsterBody;
class MonsterEntityData;
class MonsterRootEntity;

class MonsterEntity : public Entity, public IDamage {
public:
    /// Switches to `_state` (animation first, then exit and enter); the current state does nothing.
    void ChangeState(MonsterState _state);
    void ChangeRunAni();
    void CrossFadeAni(const char* name, float t);
    void RefreshAnimtorMoveSpeed(float _Speed);

    /// The pursuit speed and direction that bring the monster to its place in `_time`.
    void RefreshMoveSpeed(float _time);
    float DistanceWithTarget() const;
    /// Turns towards the way the survivor group faces while the monster moves.
    void LookAtTarget();
    /// Moves the monster on by MoveDir at MoveSpeed and turns it as LookAtTarget does, the new place
    /// and turn set in one change of the transform.
    void MoveAndLookAtTarget(float dt);

    /// Pushes the place back by DelayZ while the monster lives; ReSet moves it forward again.
    void RefreshTargetPosByMonster();
    void ReSetTargetPosByMonster();
    void RefreshTargetPos();
    void RefreshCachedDis(engine::Transform* _target, int _index);

    /// A signed change of hit points (negative for damage) from a body part.
    void ChangeHp(int _damage);
    void CheckIsDeath();
    void PushDynamicBody(MonsterBody* _body);
    /// Knocks the part off and forgets it.
    void PopDynamicBody(MonsterBody* _body);

    void ProduceFbx();
    void AttrackFbx();
    int GetDamageValue() const override;
    void DamageFadeBack(bool _destroy) override;

    MonsterState CurrentState() const { return m_CurMonsterState; }
    MonsterEntityData* MonsterData() const { return m_Data.get(); }
    MonsterRootEntity* Root() const;
    engine::Transform* Target() const { return m_Target.Get(); }
    void SetTarget(engine::Transform* target) { m_Target = TransformRef(target); }
    engine::Transform* AttrackTransform() const { return m_AttrackTransform.Get(); }
    const std::vector<MonsterBody*>& CachedBody() const { return m_CachedBody; }
    const std::vector<MonsterBody*>& CachedDynamic() const { return m_CachedDynamic; }
    bool FirstSharke() const { return _FirstSharke; }
    void SetFirstSharke(bool first) { _FirstSharke = first; }
    bool PlugDeath() const { return m_PlugDeath; }

    int Hp = 0;
    int CahcedIndex = 0;
    engine::Vec3 MoveDir{0.0f};
    float MoveSpeed = 1.0f;
    bool Death = false;
    float m_VertigoTime = 0.0f;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;

private:
    void InitMonster();
    void CollectBodies();
    void InitStateMachine();
    engine::Routine DelayShowBall();
    void TraceHp() const;

    MonsterState m_CurMonsterState = MonsterState::None;
    std::unique_ptr<FSMMachine> m_StateMachine;
    std::shared_ptr<MonsterEntityData> m_Data;
    TransformRef m_Target;
    std::vector<MonsterBody*> m_CachedBody;
    std::vector<MonsterBody*> m_CachedDynamic;
    // Every part ever found on this object, so that parts that broke off can be put back.
    std::vector<engine::Ref<MonsterBody>> m_AllBodies;
    TransformRef m_AttrackTransform;
    bool m_PlugDeath = false;
    bool _FirstSharke = true;
};

}  // namespace ZorSpace
