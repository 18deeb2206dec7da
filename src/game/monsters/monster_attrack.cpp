/*
 * Counts the swing down while the monster faces its target, then changes to the cool-down. The
 * blow lands in OnExit, not in OnStay: the effect, the vibration, the shake and, when PlugDeath
 * holds, the death of all survivors.
 */
#include "game/monsters/monster_attrack.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "game/camera/camerafollow.h"
#include "game/flow/game.h"
#include "game/game_entry.h"
#include "game/monsters/monster_entity.h"
#include "game/platform/native_component.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void MonsterAttrack::OnEnter() {
    AttrackTime = 1.0f;
}

void MonsterAttrack::OnStay(float deltaTime) {
    AttrackTime -= deltaTime;
    if (AttrackTime <= 0.0f)
        Owner()->ChangeState(MonsterState::AttrackCool);
    // Also runs in the frame that changes the state.
    Owner()->LookAtTarget();
}

void MonsterAttrack::OnExit() {
    MonsterEntity* monster = Owner();
    // A swing cut short by the monster being hidden (its death, the level's end) lands nowhere.
    if (!monster->Available())
        return;
    monster->AttrackFbx();
    if (NativeComponent* native = GameEntry::Native)
        native->Vibrate(native->NomalVibartePat, -1);
    Game* game = Game::Existing();
    // The flag holds back one shake: the exit that finds it set clears it instead, and later ones
    // shake the camera.
    const bool shake = !monster->FirstSharke();
    if (!shake) {
        monster->SetFirstSharke(false);
    } else if (game) {
        if (Camerafollow* camera = game->Camerafollow.Get())
            camera->CameraShake(0.8f);
    }
    engine::Trace::Write("monster", {{"op", "attack"}, {"id", monster->Id()}, {"shake", shake}});
    if (monster->PlugDeath() && game) {
        if (NpcRootEntity* npcs = game->NpcRoot.Get())
            npcs->DeathAllNPC();
    }
}

}  // namespace ZorSpace
