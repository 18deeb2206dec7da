#pragma once
// The states of a survivor, by the ids its state machine registers them under.

namespace ZorSpace {

enum class NpcState { None = 0, HangOut = 1, Idle = 2, Fear = 3, Run = 4, Jump = 5, Death = 6 };

}  // namespace ZorSpace
