#pragma once
// A set of free view port parameters kept in the content: a framing the game asks the camera rig for
// by name (the weapon desk's, on the start scene's "DeskView").

#include "game/camera/free_view_port.h"

namespace ZorSpace {

class CustomViewPort : public FreeViewPort {
public:
    CustomViewPort() : FreeViewPort(0.0f) {}

    /// Writes the parameters into `rig` (CustomView) without requesting a view port.
    void Apply(Camerafollow& rig) const { WriteInto(rig); }
};

}  // namespace ZorSpace
