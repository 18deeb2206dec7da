/*
 * Runs the eight folder registrations one after another, so that a single call covers them.
 */
#include "game/game_registry.h"

namespace ZorSpace {

void RegisterGameTypes() {
    RegisterFlowTypes();
    RegisterEntityTypes();
    RegisterCameraTypes();
    RegisterPlatformTypes();
    RegisterUiTypes();
    RegisterSurvivorTypes();
    RegisterWeaponTypes();
    RegisterMonsterTypes();
}

}  // namespace ZorSpace
