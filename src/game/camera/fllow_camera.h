#pragma once
// The level's environment node ("Env"): drags itself after the camera horizontally, at one eleventh
// of the camera's horizontal distance from the world origin once the camera rests.

#include "engine/core/component.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class FllowCamera : public engine::Component {
public:
    /// One environment step toward `Target`.
    void FollowStep();

    TransformRef Target;
    TransformRef CachedTransform;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace ZorSpace
