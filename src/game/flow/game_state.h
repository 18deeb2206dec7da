#pragma once
// Where a level is in its cycle, and the kind of game mode that runs it.

#include <cstdint>

namespace ZorSpace {

enum class GameState { None = 0, Preload = 1, Loading = 2, Loaded = 3, Running = 4, Complete = 5 };

enum class GameMode : std::uint8_t { Normal = 0 };

}  // namespace ZorSpace
