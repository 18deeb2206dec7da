#include "engine/core/component_registry.h"
#include "game/camera/camerafollow.h"
#include "game/game_registry.h"

namespace ZorSpace {

void RegisterCameraTypes() {
    engine::ComponentRegistry::Instance().Register<Camerafollow>("Camerafollow");
}

}  // namespace ZorSpace
