#pragma once
// The level's environment node ("Env"), which follows the camera during play; its follow comes with
// the camera's own code.

#include "engine/core/component.h"

namespace ZorSpace {

class FllowCamera : public engine::Component {};

}  // namespace ZorSpace
