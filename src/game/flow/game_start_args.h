#pragma once
// The level number a game mode loads.

namespace ZorSpace {

struct GameStartArgs {
    explicit GameStartArgs(int level) : currentLevel(level) {}
    int currentLevel;
};

}  // namespace ZorSpace
