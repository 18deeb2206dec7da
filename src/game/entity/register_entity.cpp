/*
 * Registers the Effect logic class under the name "Effect" in the framework's registry.
 */
#include "framework/entity_logic_registry.h"
#include "game/entity/effect.h"
#include "game/game_registry.h"

namespace ZorSpace {

void RegisterEntityTypes() {
    framework::EntityLogicRegistry::Instance().Register<Effect>("Effect");
}

}  // namespace ZorSpace
