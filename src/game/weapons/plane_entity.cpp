#include "game/weapons/plane_entity.h"

#include "engine/core/transform.h"

namespace ZorSpace {

void PlaneEntity::FrameOnce() {
    if (EntityData* d = Data())
        transform().SetPositionAndRotation(d->Position(), d->Rotation());
}

void PlaneEntity::SetInCameraPosRot(engine::Transform* rootCamera, engine::Transform* /*rig*/) {
    // Glued a quarter unit in front of the camera, looking where it looks.
    if (!rootCamera)
        return;
    transform().SetPositionAndRotation(rootCamera->TransformPoint({0.0f, 0.0f, 0.25f}),
                                       rootCamera->rotation());
}

}  // namespace ZorSpace
