#pragma once
// The three kinds of a monster's body parts, by the name of the part's object: the heart, the parts
// that can be knocked off alive, and the rest.

#include <string_view>

namespace ZorSpace {

enum class MonsterBodyType { None = 0, Static = 1, Dynamic = 2, Heart = 3 };

/// The body type of a part whose object has exactly this name.
MonsterBodyType BodyTypeOfPartName(std::string_view name);

}  // namespace ZorSpace
