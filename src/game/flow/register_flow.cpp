/*
 * Registers the driver and the speed trigger by name. Each reader passes the field's present value
 * as the fallback, so a speed trigger whose content leaves out m_GameSpeed keeps the class default
 * of 1.0.
 */
#include "engine/core/component_registry.h"
#include "game/flow/game.h"
#include "game/flow/game_speed_component.h"
#include "game/game_registry.h"

namespace ZorSpace {

void RegisterFlowTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<Game>(
        "Game", [](Game& g, engine::FieldReader& f) { g.DebugLevel = f.Int("DebugLevel", g.DebugLevel); });
    components.Register<GameSpeedComponent>("GameSpeedComponent",
                                            [](GameSpeedComponent& c, engine::FieldReader& f) {
                                                c.m_GameSpeed = f.Float("m_GameSpeed", c.m_GameSpeed);
                                            });
}

}  // namespace ZorSpace
