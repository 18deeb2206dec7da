#pragma once
// The two kinds of decorative character, told apart by their object's name.

namespace ZorSpace {

enum class NpcType { None = 0, Rap = 1, Rook = 2 };

}  // namespace ZorSpace
