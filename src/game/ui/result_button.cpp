/*
 * Forwards a result form's arguments to the current game mode; without a game or a mode the call
 * does nothing.
 */
#include "game/ui/result_button.h"

#include "game/flow/game.h"
#include "game/flow/game_base.h"

namespace ZorSpace {

void ResultButton::Complete(const std::shared_ptr<GameResultArgs>& args) {
    Game* game = Game::Existing();
    if (game && game->CurrentGame)
        game->CurrentGame->Complete(args);
}

}  // namespace ZorSpace
