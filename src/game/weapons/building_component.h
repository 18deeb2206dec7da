#pragma once
// A destructible building along the road (a direct child of the level's "Building" node). Its life
// points and collapse come with the buildings' own code.

#include "engine/core/component.h"

namespace ZorSpace {

class BuildingComponent : public engine::Component {};

}  // namespace ZorSpace
