/*
 * Runs one level through its states. Initialize starts the scene change, whose callback reads the
 * road and asks for the monsters, the survivors and the home form. OnShowEntitySuccess carries on
 * from there: the monster root brings the plane, and the plane makes the level Loaded, which Start
 * requires. Success or Fail ends the level once and opens a result form, and Complete shuts the
 * game down and loads it again. The four view ids remember the open forms for CloseAllForm, with
 * -1 for none.
 */
#include "game/flow/normal_game.h"

#include "framework/config_manager.h"
#include "framework/entity_events.h"
#include "framework/form_manager.h"
#include "framework/log.h"
#include "game/data/content_names.h"
#include "game/data/level_scene_reader.h"
#include "game/data/user_component.h"
#include "game/entity/entity_data_factory.h"
#include "game/entity/entity_extension.h"
#include "game/entity/gun_entity_data.h"
#include "game/entity/monster_root_entity_data.h"
#include "game/entity/npc_root_entity_data.h"
#include "game/entity/plane_entity_data.h"
#include "game/flow/game.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/ui/level_bar_component.h"
#include "game/ui/ui_extension.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"

namespace ZorSpace {

using framework::Log;

namespace {

// Callers turn an empty result into -1, the value CloseAllForm skips.
std::optional<int> Open(UIFormId form, framework::UserDataPtr data) {
    return UIExtension::OpenUIForm(GameEntry::UI, form, std::move(data));
}

}  // namespace

void NormalGame::Initialize(const GameStartArgs& args) {
    GameBase::Initialize(args);
    // Success and Fail do nothing while this is set, so a new level has to begin with it cleared.
    m_GameOver = false;
    SetState(GameState::Loading);
    CloseAllForm();
    Game* game = Game::Instance();
    if (game->LevelSceneReader)
        game->LevelSceneReader->Init();
    // The callback holds a bare this, so the mode has to be alive still when the scene is ready.
    ChangeScene(args.currentLevel, [this] { OnLevelSceneReady(); });
}

void NormalGame::OnLevelSceneReady() {
    Game* game = Game::Instance();
    if (game->LevelSceneReader)
        game->LevelSceneReader->ReadRoad();
    ShowMonster();
    ShowNpcs();
    HomeViewID = Open(UIFormId::HomeForm, framework::Borrow(this)).value_or(-1);
}

void NormalGame::ShowMonster() {
    EntityExtension::ShowMonsterRoot(
        GameEntry::Entity, std::make_shared<MonsterRootEntityData>(ContentNames::kMonsterGroupEntity));
}

void NormalGame::ShowNpcs() {
    EntityExtension::ShowNpcRoot(GameEntry::Entity,
                                 std::make_shared<NpcRootEntityData>(ContentNames::kSurvivorGroupEntity));
}

void NormalGame::ShowPlane() {
    auto data = std::make_shared<PlaneEntityData>(ContentNames::kPlaneEntity);
    data->SetPosition({0.0f, 10.0f, 0.0f});
    data->SetRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
    EntityExtension::ShowPlane(GameEntry::Entity, std::move(data));
}

void NormalGame::ShowPlayerGun() {
    if (!GameEntry::Config)
        return;
    // Without the gunner's id there is no gun to build, so the level goes on unarmed instead of
    // stopping here.
    if (!GameEntry::Config->HasConfig("Game.GunnerID")) {
        Log::Error("The configuration has no 'Game.GunnerID': the level is played without a gun.");
        return;
    }
    Game* game = Game::Instance();
    auto data = EntityDataFactory::GunEntityData(GameEntry::Config->GetInt(ContentNames::kGunnerId),
                                                 game->GunAddFireCount, game->RadeArr, engine::Vec3(0.0f));
    EntityExtension::ShowPlayerGun(GameEntry::Entity, std::move(data));
}

void NormalGame::OnShowEntitySuccess(framework::EventSender,
                                     const framework::ShowEntitySuccessEventArgs& ne) {
    framework::EntityLogic* logic = ne.Entity.Get();
    if (!logic)
        return;
    Game* game = Game::Instance();
    // Exact types only: a subclass of a kind is not that kind here.
    const std::type_info& type = typeid(*logic);
    if (type == typeid(MonsterRootEntity)) {
        game->MonsterRoot = engine::Ref<MonsterRootEntity>(static_cast<MonsterRootEntity*>(logic));
        // Asking for the plane only now means the monster root is already stored when this plane
        // makes the level Loaded.
        ShowPlane();
    } else if (type == typeid(PlaneEntity)) {
        // Only a level that is still loading moves on. A plane shown while the level is Running
        // does not set the state back to Loaded.
        if (m_State == GameState::Loading)
            SetState(GameState::Loaded);
        game->SetPlanEntity(static_cast<PlaneEntity*>(logic));
    } else if (type == typeid(MyPlayerEntity)) {
        auto* gun = static_cast<MyPlayerEntity*>(logic);
        game->SetGunEntity(gun);
        gun->ShowArmPoint(true);
    }
}

void NormalGame::Start() {
    // Refuses a start before the plane has been shown, and also a second start, since the state is
    // Running by then.
    if (m_State != GameState::Loaded) {
        Log::Error("Can not start game!");
        return;
    }
    SetState(GameState::Running);
    CloseAllForm();
    GameViewID = Open(UIFormId::GameForm, framework::Borrow(this)).value_or(-1);
}

void NormalGame::Update(float, float) {}

void NormalGame::Success(std::shared_ptr<GameResultArgs> args) {
    // Whichever of Success and Fail comes first decides the level; a later call of either is
    // dropped, so only one result form is opened.
    if (m_GameOver)
        return;
    m_GameOver = true;
    if (GameEntry::LevelBar)
        GameEntry::LevelBar->ClearAll();
    OpenGameSuccessForm(std::move(args));
}

void NormalGame::Fail(std::shared_ptr<GameResultArgs> args) {
    if (m_GameOver)
        return;
    m_GameOver = true;
    if (GameEntry::LevelBar)
        GameEntry::LevelBar->ClearAll();
    OpenGameFailForm(std::move(args));
}

void NormalGame::OpenGameSuccessForm(std::shared_ptr<GameResultArgs> args) {
    CloseAllForm();
    SuccessViewID = Open(UIFormId::SuccessForm, std::move(args)).value_or(-1);
}

void NormalGame::OpenGameFailForm(std::shared_ptr<GameResultArgs> args) {
    CloseAllForm();
    FailViewID = Open(UIFormId::FailForm, std::move(args)).value_or(-1);
}

void NormalGame::Complete(std::shared_ptr<GameResultArgs> args) {
    // Only a win adds a level; a null result counts as no win. The level is added before LoadGame,
    // so a load that reads the progress finds the new value.
    if (args && args->SuccessGame() && GameEntry::User)
        GameEntry::User->AddLevel();
    Game* game = Game::Instance();
    game->ShutdownGame();
    game->LoadGame();
}

void NormalGame::Shutdown() {
    GameBase::Shutdown();
    CloseAllForm();
}

void NormalGame::CloseAllForm() {
    if (!GameEntry::UI)
        return;
    // An id goes back to -1 only when its form is closed here. One whose form is neither open nor
    // loading keeps its old number, which the same test passes over next time.
    for (int* id : {&HomeViewID, &GameViewID, &SuccessViewID, &FailViewID}) {
        // A form still loading is closed too, or it would open later over the next one.
        if (*id != -1 && (GameEntry::UI->HasUIForm(*id) || GameEntry::UI->IsLoadingUIForm(*id))) {
            GameEntry::UI->CloseUIForm(*id);
            *id = -1;
        }
    }
}

}  // namespace ZorSpace
