#pragma once
// The rescue helicopter as an entity. The level flow waits for it to be shown; its flight, recoil,
// landing and departure come with the helicopter's own code.

#include "game/entity/entity.h"

namespace ZorSpace {

class PlaneEntity : public Entity {
public:
    /// Takes the opening pose for the start of a level.
    void FrameOnce();
    /// Places the helicopter at the camera rig's play pose.
    void SetInCameraPosRot(engine::Transform* rootCamera, engine::Transform* rig);
};

}  // namespace ZorSpace
