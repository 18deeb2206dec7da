#pragma once
// Where a level is in its cycle, and the arguments that travel with a level's start and end.

#include <cstdint>

#include "framework/user_data.h"

namespace ZorSpace {

enum class GameState { None = 0, Preload = 1, Loading = 2, Loaded = 3, Running = 4, Complete = 5 };

enum class GameMode : std::uint8_t { Normal = 0 };

/// The level number a game mode loads.
struct GameStartArgs {
    explicit GameStartArgs(int level) : currentLevel(level) {}
    int currentLevel;
};

/// The result of a finished level; travels to the result form and back to the mode's Complete.
class GameResultArgs final : public framework::UserData {
public:
    explicit GameResultArgs(bool success) : successGame(success) {}
    bool SuccessGame() const { return successGame; }

private:
    bool successGame;
};

}  // namespace ZorSpace
