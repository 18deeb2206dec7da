#pragma once
// The survivor group: one entity that carries the crowd along the road spline at the monster group's
// pace. It shows the starting survivors at its markers, takes in survivors picked up on the way, fails
// the level when its last survivor is gone, and runs the evacuation into the helicopter at the end.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/entity/entity.h"
#include "game/entity/npc_root_entity_data.h"

namespace spline {
class SplineFollower;
}

namespace ZorSpace {

class NpcEntity;

class NpcRootEntity : public Entity {
public:
    /// A survivor joins the crowd (called by the survivor when it is shown).
    void AddNpc(NpcEntity* npc);
    /// A survivor leaves the crowd; the last one leaving fails the level and stops the monsters. A
    /// survivor that is not in the crowd changes nothing.
    void RemoveNpc(NpcEntity* npc);
    /// Kills the survivor nearest to `pos` (the first one when none is within 100 units); with no
    /// survivor left the level fails.
    void DeathNpc(const engine::Vec3& pos);
    /// Kills every survivor, then fails the level.
    void DeathAllNPC();
    /// Shows a running survivor at `pos` that joins the crowd where it stands.
    void SurviveNpc(const engine::Vec3& pos);
    /// Every survivor panics.
    void NpcFear();
    /// Every survivor dances, whatever its state (the horde is beaten), and the level's decorative
    /// characters cheer.
    void SurviveAllNpcInRoad();
    /// Starts the evacuation: the level's decorative characters cheer; after `time` seconds the success
    /// panel is announced and the survivors jump into the helicopter one after another. Only the first
    /// call of a level does this.
    void NpcLive(float time);
    /// Seconds the evacuation takes from the first jump: EvacuationTime + EvacuationTimeInterval per
    /// survivor in the crowd.
    float EvacuationTotalTime() const;
    /// Pauses the ride (true) or plays it at 0.5 units per second (false).
    void SetStop(bool stop);
    void StartMove() { SetStop(false); }

    /// The living survivors in the order they were shown.
    const std::vector<engine::Ref<NpcEntity>>& Npcs() const { return m_Npcs; }
    int NpcCount() const { return static_cast<int>(m_Npcs.size()); }
    spline::SplineFollower* Follower() const;

    bool IsStop = true;
    /// True once the evacuation has started: survivors then ignore what touches them.
    bool m_Survival = false;
    float EvacuationTime = 3.0f;
    float EvacuationTimeInterval = 0.2f;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void SetUpFollower();
    void ShowStartNpcs();
    void FailLevel();
    /// Tells the decorative characters the level is won, once per level.
    void Cheer();
    /// A road without an end trigger would leave the crowd standing at its end with nothing said.
    void WarnAtRoadEndWithoutTrigger();
    engine::Routine DelayJumpToPlane(float time);

    engine::Ref<spline::SplineFollower> m_SplineFollower;
    std::shared_ptr<NpcRootEntityData> m_Data;
    std::vector<engine::Ref<NpcEntity>> m_Npcs;
    bool m_Cheered = false;
    bool m_WarnedRoadEnd = false;
};

}  // namespace ZorSpace
