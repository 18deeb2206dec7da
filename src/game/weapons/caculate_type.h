#pragma once
// How a weapon box counts toward the desk's fire count.

namespace ZorSpace {

enum class CaculateType { None = 0, Add = 1, Ride = 2 };

}  // namespace ZorSpace
