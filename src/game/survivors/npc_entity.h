#pragma once
// One survivor of the crowd: dances, panics, runs to its own place in the crowd and at the end jumps
// into the helicopter. A monster part touching its trigger volume kills it and leaves a corpse.

#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "game/entity/entity.h"
#include "game/entity/fsm_machine.h"
#include "game/entity/npc_entity_data.h"
#include "game/survivors/npc_state.h"

namespace engine {
class Collider;
}

namespace ZorSpace {

class NpcRootEntity;

class NpcEntity : public Entity {
public:
    /// Switches to `state` (playing its clip) unless it is the state last asked for.
    void ChangeState(NpcState state);
    /// Cross-fades to the clip of `state` (run, jump, dance); other states leave the animator alone.
    void PlayAnim(NpcState state);
    /// Leaves the group (which may fail the level) and dies.
    void HideSelf();
    /// The death itself: hides the survivor, shows the death effect and a corpse.
    void HideSelfNow();
    /// Jumps into the helicopter along a short path over `moveTime` seconds; a dead survivor stays dead.
    void Live(float moveTime);
    void ShowSurvivalFbx();
    void ShowDeathFbx();
    void Fear() { ChangeState(NpcState::Fear); }
    void CrossFadeAni(std::string_view name, float t);
    /// Picks a new random place in the crowd within MoveRange of the group.
    void ResetMoveRange();

    NpcState State() const { return m_State; }
    /// The group this survivor belongs to (null once it is gone).
    NpcRootEntity* Root() const;

    /// The survivor's place in the crowd: the group's position minus this is where it runs to.
    engine::Vec3 MoveDir{0.0f};
    float MoveRange = 2.0f;
    float MoveTime = 3.0f;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnHide(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShowEffectAt(int typeId, float raise, bool follow);

    NpcState m_State = NpcState::None;
    std::unique_ptr<FSMMachine> m_StateMachine;
    std::shared_ptr<NpcEntityData> m_Data;
};

}  // namespace ZorSpace
