#pragma once
// The game's forms by number: each is a row of the form table.

#include <cstdint>

namespace ZorSpace {

enum class UIFormId : std::uint8_t { HomeForm = 100, GameForm = 101, SuccessForm = 102, FailForm = 103 };

}  // namespace ZorSpace
