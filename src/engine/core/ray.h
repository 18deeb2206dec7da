#pragma once
// A half-line in world space: where it starts and the way it goes.

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` units along the ray (the direction need not be unit length).
    Vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
