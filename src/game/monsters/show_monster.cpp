/*
 * Turns a survivor group's entry into a trigger volume into a request to the monster group, using
 * the object's name as the monster number.
 */
#include "game/monsters/show_monster.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "framework/error.h"
#include "framework/log.h"
#include "game/flow/game.h"
#include "game/monsters/monster_root_entity.h"
#include "game/survivors/npc_root_entity.h"

namespace ZorSpace {

void ShowMonster::Start() {
    CachedTransform = TransformRef(&transform());
}

void ShowMonster::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->GetComponentInChildren<NpcRootEntity>())
        return;
    const std::string& name = gameObject()->name();
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be a number: "3" passes, while "3a" stops at the "a" and an empty name
    // fails to parse.
    if (ec != std::errc() || end != name.data() + name.size()) {
        framework::Log::Warning("Show-monster trigger '{}': its name is not a monster number.", name);
        return;
    }
    Game* game = Game::Existing();
    MonsterRootEntity* monsters = game ? game->MonsterRoot.Get() : nullptr;
    if (!monsters)
        return;
    // ShowMonster throws for a number outside the level row's ids; catching it here keeps that
    // error out of the trigger callback.
    try {
        monsters->ShowMonster(number);
    } catch (const framework::Error& e) {
        framework::Log::Error("Show-monster trigger '{}': {}", name, e.what());
    }
}

}  // namespace ZorSpace
