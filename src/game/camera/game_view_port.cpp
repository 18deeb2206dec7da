/*
 * Re-frames the rig when a collider enters; without a game or rig it does nothing.
 */
#include "game/camera/game_view_port.h"

#include "game/camera/camerafollow.h"
#include "game/flow/game.h"

namespace ZorSpace {

void GameViewPort::OnTriggerEnter(engine::Collider& /*other*/) {
    Game* game = Game::Existing();
    Camerafollow* rig = game ? game->Camerafollow.Get() : nullptr;
    if (!rig)
        return;
    Apply(*rig);
}

void GameViewPort::Apply(Camerafollow& rig) const {
    // This writes no parameters but replaces the port applied last, so that one can be requested
    // again later.
    rig.SetViewPort(ViewPort::CustomView);
    WriteInto(rig);
}

}  // namespace ZorSpace
