#pragma once
// Registers every game type that content or the framework names: scene components for content files,
// entity logic types for the entity manager, form logic types for the form manager.

namespace ZorSpace {

void RegisterGameTypes();

}  // namespace ZorSpace
