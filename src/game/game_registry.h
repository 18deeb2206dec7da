#pragma once
// Registers every game type that content or the framework names: scene components for content files,
// entity logic types for the entity manager, form logic types for the form manager. Each folder of the
// game registers its own types in its register_*.cpp; RegisterGameTypes calls them all.

namespace ZorSpace {

void RegisterGameTypes();

void RegisterCameraTypes();
void RegisterEntityTypes();
void RegisterFlowTypes();
void RegisterMonsterTypes();
void RegisterPlatformTypes();
void RegisterSurvivorTypes();
void RegisterUiTypes();
void RegisterWeaponTypes();

}  // namespace ZorSpace
