#pragma once
// A trigger volume in a level that re-frames the camera: whatever enters it switches the rig to the
// free view port with this volume's parameters, every time.

#include "game/camera/free_view_port.h"

namespace ZorSpace {

class GameViewPort : public FreeViewPort {
public:
    GameViewPort() : FreeViewPort(0.1f) {}

    void OnTriggerEnter(engine::Collider& other) override;
    /// Switches `rig` to the free view port with these parameters.
    void Apply(Camerafollow& rig) const;
};

}  // namespace ZorSpace
