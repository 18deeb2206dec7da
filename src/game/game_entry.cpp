/*
 * Fills and empties the static registry of pointers. Bind stores only the addresses of the
 * framework's modules, so the framework keeps owning them and must outlive their use here.
 */
#include "game/game_entry.h"

#include "framework/framework.h"

namespace ZorSpace {

void GameEntry::Bind(framework::Framework& fw) {
    Base = &fw.gameSpeed();
    Config = &fw.config();
    DataTable = &fw.dataTables();
    Entity = &fw.entities();
    Event = &fw.events();
    Localization = &fw.localization();
    ObjectPool = &fw.objectPools();
    Procedure = &fw.procedures();
    Resource = &fw.resources();
    Scene = &fw.scenes();
    Setting = &fw.settings();
    Sound = &fw.sound();
    UI = &fw.forms();
}

// Goes further than Bind: the game's own components, which Bind leaves alone, are set to null as
// well.
void GameEntry::Clear() {
    Base = nullptr;
    Config = nullptr;
    DataTable = nullptr;
    Entity = nullptr;
    Event = nullptr;
    Localization = nullptr;
    ObjectPool = nullptr;
    Procedure = nullptr;
    Resource = nullptr;
    Scene = nullptr;
    Setting = nullptr;
    Sound = nullptr;
    UI = nullptr;
    User = nullptr;
    GameAnalytics = nullptr;
    FaceBook = nullptr;
    Native = nullptr;
    Combo = nullptr;
    LevelBar = nullptr;
    HPBar = nullptr;
}

}  // namespace ZorSpace
