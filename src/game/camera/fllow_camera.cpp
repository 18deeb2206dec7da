#include "game/camera/fllow_camera.h"

#include "engine/core/game_object.h"
#include "game/camera/camerafollow.h"
#include "game/flow/game.h"

namespace ZorSpace {

void FllowCamera::Start() {
    if (Game* game = Game::Existing()) {
        if (Camerafollow* rig = game->Camerafollow.Get())
            Target = TransformRef(rig->RootCamera());
    }
    CachedTransform = TransformRef(&transform());
}

void FllowCamera::Update() {
    FollowStep();
}

void FllowCamera::FollowStep() {
    engine::Transform* target = Target.Get();
    if (!target)
        return;
    engine::Transform& self = transform();
    const engine::Vec3 e = self.position();
    const engine::Vec3 c = target->position();
    // One tenth of the difference itself (not added to e): at rest this settles at c / 11.
    self.SetPosition({0.1f * (c.x - e.x), e.y, 0.1f * (c.z - e.z)});
}

}  // namespace ZorSpace
