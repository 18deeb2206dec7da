#pragma once
// The result of a finished level; travels to the result form and back to the mode's Complete.

#include "framework/user_data.h"

namespace ZorSpace {

class GameResultArgs final : public framework::UserData {
public:
    explicit GameResultArgs(bool success) : successGame(success) {}
    bool SuccessGame() const { return successGame; }

private:
    bool successGame;
};

}  // namespace ZorSpace
