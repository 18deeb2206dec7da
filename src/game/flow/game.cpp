/*
 * Drives a level from loading to shutdown. Start finds the camera rig and the fade image, InitGame
 * creates the game mode and loads a level into it, and StartGame goes ahead once that mode reports
 * Loaded. GameStart ties start and finish together: StartGame raises it and the first win or loss
 * lowers it, so one start gives one result. StartGame also launches the DelayViewPort routine,
 * which takes the camera through the opening views and then hands the level to the player.
 */
#include "game/flow/game.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "framework/data_table_manager.h"
#include "framework/event_pool.h"
#include "framework/game_speed.h"
#include "framework/log.h"
#include "game/camera/camerafollow.h"
#include "game/data/content_names.h"
#include "game/data/dr_level_config.h"
#include "game/data/dr_scene.h"
#include "game/data/level_scene_reader.h"
#include "game/data/user_component.h"
#include "game/flow/fade_flash.h"
#include "game/flow/game_hand_tips_event.h"
#include "game/flow/normal_game.h"
#include "game/game_entry.h"
#include "game/monsters/monster_root_entity.h"
#include "game/platform/zor_game_analytics.h"
#include "game/survivors/npc_root_entity.h"
#include "game/survivors/npc_survivie_control.h"
#include "game/weapons/gun_entity.h"
#include "game/weapons/plane_entity.h"
#include "libs/fracture/breakable.h"

namespace ZorSpace {

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
Game::Game() = default;
Game::~Game() = default;

Game* Game::Instance() {
    if (Game* g = instance.Get())
        return g;
    engine::World* world = engine::World::Current();
    if (!world)
        return nullptr;
    // The start scene carries the driver; one made here has not read that scene's camera and fade.
    framework::Log::Warning("No \"Game\" object with the game driver: one is made on demand.");
    engine::GameObject* go = world->CreateObject("Game");
    // The new component enters itself in the instance slot in its own Awake, not here.
    return go->AddComponent<Game>();
}

void Game::Awake() {
    instance = engine::Ref<Game>(this);
    if (engine::GameObject* render = world().Find(ContentNames::kCameraRender))
        m_RenderComponent = TransformRef(&render->transform());
    else
        framework::Log::Warning(
            "No \"CameraRender\" object: during play the camera keeps its opening target.");
}

void Game::OnDestroy() {
    // Only the registered driver empties the slot, so destroying an earlier one does not
    // unregister its successor.
    if (instance.Get() == this)
        instance.Reset();
}

void Game::Start() {
    InitGameComponet();
    InitFadeCanvas();
}

void Game::InitGameComponet() {
    if (engine::GameObject* cam = world().FindWithTag(ContentNames::kMainCameraTag)) {
        Camerafollow =
            engine::Ref<ZorSpace::Camerafollow>(cam->GetComponentInParent<ZorSpace::Camerafollow>());
    }
    if (!Camerafollow) {
        framework::Log::Warning(
            "No camera rig (a Camerafollow on the object tagged \"MainCamera\" or above it): the camera does "
            "not move.");
    }
    LevelSceneReader = std::make_unique<ZorSpace::LevelSceneReader>();
}

void Game::InitFadeCanvas() {
    engine::GameObject* canvas = world().Find(ContentNames::kFadeCanvas);
    // The child count is checked first because GetChild(0) below relies on a first child.
    if (!canvas || canvas->transform().childCount() == 0) {
        framework::Log::Warning("No \"FadeCanvas\" with a black image on its first child: no fade flash.");
        return;
    }
    engine::GameObject& first = canvas->transform().GetChild(0)->gameObject();
    FadeImage = engine::Ref<engine::Image>(first.GetComponent<engine::Image>());
    // The image stays hidden until PlayFadeFlash activates its object, and that sequence hides it
    // again at its end.
    first.SetActive(false);
}

void Game::InitGame() {
    CurrentGame = std::make_unique<NormalGame>();
    LoadGame();
}

int Game::UserLevel() const {
    if (!GameEntry::User)
        return 1;
    const int stored = GameEntry::User->GetLevel();
    if (stored <= 0) {
        framework::Log::Warning("Saved level {} is not a level number: level 1 is played instead.", stored);
        return 1;
    }
    // The store keeps 1..MaxLevel; a larger number was saved with content that had more levels.
    const int max = GameEntry::User->MaxLevel();
    // A maximum of zero or less skips the wrap, which also keeps the modulo from dividing by zero.
    if (max > 0 && stored > max) {
        // Taking one off before the modulo keeps the result in 1..max: with 10 levels, 23 gives 22
        // % 10 + 1 = 3, and 20 gives 19 % 10 + 1 = 10 rather than 0.
        const int wrapped = (stored - 1) % max + 1;
        framework::Log::Warning(
            "Saved level {} is above the {} levels of the content: level {} is played instead.", stored, max,
            wrapped);
        return wrapped;
    }
    return stored;
}

const char* Game::MissingLevelRow(int level) const {
    const framework::DataTableManager* tables = GameEntry::DataTable;
    const auto* config = tables ? tables->GetDataTable<DRLevelConfig>() : nullptr;
    // With no table manager, config is null too, so this return also protects the use of tables
    // below.
    if (!config || !config->GetDataRow(level))
        return "level configuration";
    const auto* scenes = tables->GetDataTable<DRScene>();
    if (!scenes || !scenes->GetDataRow(level))
        return "scene";
    return nullptr;
}

void Game::LoadGame() {
    // Lowered until StartGame runs again, so a win or loss that arrives between levels is ignored.
    GameStart = false;
    // The shown number is read separately from the level played; neither the wrap nor the fallback
    // below changes it.
    m_CurLevelUI = GameEntry::User ? GameEntry::User->GetUILevel() : 1;
    if (DebugLevel > 0) {
        CurLevelNumber = DebugLevel;
        // The content's authors chose this level: say plainly that it cannot be played.
        if (!GameEntry::DataTable || !GameEntry::DataTable->GetDataTable<DRLevelConfig>() ||
            !GameEntry::DataTable->GetDataTable<DRLevelConfig>()->GetDataRow(CurLevelNumber)) {
            framework::Log::Error(
                "Level {} has no row in the level configuration table: the level is not loaded.",
                CurLevelNumber);
            m_dRLevelConfig = nullptr;
            return;
        }
    } else {
        CurLevelNumber = UserLevel();
        if (const char* missing = MissingLevelRow(CurLevelNumber)) {
            // A level that cannot load must not leave the player on an empty screen: the level played
            // last goes again (its scene is reloaded), or the first level on a fresh start.
            const int fallback = m_LastLoadedLevel > 0 ? m_LastLoadedLevel : 1;
            // The fallback needs both of its rows as well. On a fresh start whose missing level is
            // level 1, the fallback is that same level, so loading ends here.
            if (MissingLevelRow(fallback)) {
                framework::Log::Error("Level {} has no row in the {} table: the level is not loaded.",
                                      CurLevelNumber, missing);
                m_dRLevelConfig = nullptr;
                return;
            }
            framework::Log::Warning("Level {} has no row in the {} table: level {} is played instead.",
                                    CurLevelNumber, missing, fallback);
            CurLevelNumber = fallback;
        }
    }
    m_LastLoadedLevel = CurLevelNumber;
    // CurrentGame must already exist, which is why InitGame creates the mode before it calls
    // LoadGame.
    CurrentGame->Initialize(GameStartArgs(CurLevelNumber));
    // The row is known to exist: both branches above return when the level configuration lacks it.
    m_dRLevelConfig = GameEntry::DataTable->GetDataTable<DRLevelConfig>()->GetDataRow(CurLevelNumber);
}

void Game::StartGame() {
    if (!CurrentGame || CurrentGame->State() != GameState::Loaded) {
        framework::Log::Warning("NOT Ready");
        return;
    }
    // Catches a second press that comes while the mode still reports Loaded.
    if (GameStart) {
        framework::Log::Warning("StartGame Twice!!!!");
        return;
    }
    framework::Log::Info("StartGame");
    // Raised before the mode starts, because SuccessGame and FailGame drop a result while it is
    // false.
    GameStart = true;
    CurrentGame->Start();
    StartRoutine(DelayViewPort());
    QuickdashOnGameStarted(std::to_string(m_CurLevelUI));
}

void Game::UpdateGame(float elapseSeconds, float realElapseSeconds) {
    if (CurrentGame && !CurrentGame->GameOver())
        CurrentGame->Update(elapseSeconds, realElapseSeconds);

    using engine::Input;
    using engine::Key;
    // N and R end the level through the same entry points as a real result, so they do nothing
    // unless a level has been started.
    if (Input::GetKeyUp(Key::N))
        Instance()->SuccessGame(std::make_shared<GameResultArgs>(true));
    if (Input::GetKeyUp(Key::R))
        Instance()->FailGame(std::make_shared<GameResultArgs>(false));
    if (Input::GetKeyUp(Key::A))
        FadeBlackAnim();
    if (GameEntry::Base) {
        if (Input::GetKeyDown(Key::Num1))
            GameEntry::Base->SetSpeed(0.01f);
        if (Input::GetKeyDown(Key::Num2))
            GameEntry::Base->SetSpeed(1.0f);
        if (Input::GetKeyDown(Key::Num3))
            GameEntry::Base->SetSpeed(8.0f);
    }
}

void Game::SuccessGame(std::shared_ptr<GameResultArgs> args) {
    if (!CurrentGame || !GameStart)
        return;
    // Lowered before the mode is told, so a further result raised from inside Success is dropped.
    GameStart = false;
    // Traced before the mode handles the win, while CurLevelNumber is still the level just played.
    TraceResult(true);
    CurrentGame->Success(std::move(args));
    // m_CurLevelUI is the number LoadGame cached, not a fresh read of the user store.
    QuickdashOnFinishGame(true, std::to_string(m_CurLevelUI));
}

void Game::FailGame(std::shared_ptr<GameResultArgs> args) {
    if (!CurrentGame || !GameStart)
        return;
    // The same guard as in SuccessGame: whichever result comes first wins and the other is
    // ignored.
    GameStart = false;
    TraceResult(false);
    CurrentGame->Fail(std::move(args));
    QuickdashOnFinishGame(false, std::to_string(m_CurLevelUI));
}

void Game::ShutdownGame() {
    if (!CurrentGame)
        return;
    if (engine::GameObject* fragments = world().Find(fracture::kFragmentRootName))
        world().Destroy(fragments);
    ClearFontGlyphs();
    // The mode object is kept after its Shutdown, so LoadGame can initialize it again for the next
    // level.
    CurrentGame->Shutdown();
    // Ends an opening sequence that is still waiting, which would otherwise go on moving the
    // camera after the shutdown.
    StopAllRoutines();
}

// The ZorSpace:: prefix is needed: inside this class, plain GunEntity names the member and not the
// type.
void Game::SetGunEntity(ZorSpace::GunEntity* gun) {
    GunEntity = engine::Ref<ZorSpace::GunEntity>(gun);
}

void Game::SetPlanEntity(ZorSpace::PlaneEntity* plane) {
    PlaneEntity = engine::Ref<ZorSpace::PlaneEntity>(plane);
}

void Game::FadeBlackAnim() {
    PlayFadeFlash(FadeImage.Get());
}

// Plays the opening in timed steps, 0.5 + 2 + 1.5 + 1.5 = 5.5 seconds of waits after the first
// fixed update. Each step fetches its objects again from their refs, because they may have been
// destroyed during the wait; a missing object skips its own step and the sequence goes on.
engine::Routine Game::DelayViewPort() {
    co_await engine::WaitForFixedUpdate{};

    // Held as refs, not raw pointers, because they are filled now but handed to the plane only
    // after the last wait.
    TransformRef rootCamera, rig;
    if (auto* plane = PlaneEntity.Get())
        plane->FrameOnce();
    if (auto* cam = Camerafollow.Get()) {
        rootCamera = TransformRef(cam->RootCamera());
        rig = TransformRef(&cam->transform());
        cam->SetViewPort(ViewPort::StartNpcView2);
    }
    co_await engine::WaitForSeconds(0.5f);

    if (auto* cam = Camerafollow.Get())
        cam->CameraShake(1.0f);
    if (auto* npcs = NpcRoot.Get())
        npcs->NpcFear();
    if (auto* cam = Camerafollow.Get())
        cam->SetViewPort(ViewPort::StartNpcView3);
    co_await engine::WaitForSeconds(2.0f);

    if (auto* monsters = MonsterRoot.Get())
        monsters->StartMove1();
    if (auto* cam = Camerafollow.Get())
        cam->SetViewPort(ViewPort::StartBossView1);
    if (auto* monsters = MonsterRoot.Get())
        monsters->ShowFirstGameMonster();
    co_await engine::WaitForSeconds(1.5f);

    if (auto* cam = Camerafollow.Get()) {
        auto* monsters = MonsterRoot.Get();
        // Aims at the first monster for the close view; without a monster root the target is left
        // empty.
        cam->Target = TransformRef(monsters ? monsters->GetFirstMonsterTranform() : nullptr);
        cam->SetViewPort(ViewPort::StartBossView2);
    }
    co_await engine::WaitForSeconds(1.5f);

    if (auto* cam = Camerafollow.Get()) {
        // Moves the camera from the monster to the transform that Awake looked up, for the rest of
        // play.
        cam->Target = m_RenderComponent;
        cam->SetViewPort(ViewPort::GameView);
    }
    if (auto* plane = PlaneEntity.Get())
        plane->SetInCameraPosRot(rootCamera.Get(), rig.Get());
    // The gun comes after the camera has reached the game view, and the hand tips event goes last,
    // when the gun and the NPC spots have been dealt with.
    if (CurrentGame)
        CurrentGame->ShowPlayerGun();
    if (LevelSceneReader) {
        if (auto* spots = LevelSceneReader->NpcSurvivieControl.Get())
            spots->ShowChildActive(true);
    }
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GameHandTipsEvent>());
}

void Game::TraceResult(bool success) {
    // Both callers have passed the GameStart check, so a level adds at most one per start.
    ++m_ResultCount;
    // Both numbers are written because they can differ, for example when a stored level was
    // wrapped or replaced by the fallback.
    engine::Trace::Write("result",
                         {{"success", success}, {"level", CurLevelNumber}, {"shownLevel", m_CurLevelUI}});
}

void Game::QuickdashOnGameStarted(const std::string& levelNumber) {
    if (ZorGameAnalytics* analytics = GameEntry::GameAnalytics) {
        // Shown level 7 is reported as "Level7"; QuickdashOnFinishGame builds the name the same
        // way, so start and finish match.
        analytics->LevelStart(fmt::format("Level{}", levelNumber), 0);
    }
}

void Game::QuickdashOnFinishGame(bool isSuccess, const std::string& levelNumber) {
    ZorGameAnalytics* analytics = GameEntry::GameAnalytics;
    if (!analytics)
        return;
    std::string name = fmt::format("Level{}", levelNumber);
    if (isSuccess)
        analytics->LevelSuccess(name, 0);
    else
        analytics->LevelFail(name, 0);
}

}  // namespace ZorSpace
