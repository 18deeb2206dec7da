#pragma once
// What the result forms' buttons do: hand the result they were opened with to the game mode's
// Complete, and take that result from a form's user data.

#include <memory>

#include "framework/user_data.h"
#include "game/flow/game_result_args.h"

namespace ZorSpace {

struct ResultButton {
    /// The game mode's Complete with `args` (none passes none); nothing without a running mode.
    static void Complete(const std::shared_ptr<GameResultArgs>& args);
    /// The user data when it is a GameResultArgs, otherwise none.
    static std::shared_ptr<GameResultArgs> ArgsOf(const framework::UserDataPtr& userData) {
        return std::dynamic_pointer_cast<GameResultArgs>(userData);
    }
};

}  // namespace ZorSpace
