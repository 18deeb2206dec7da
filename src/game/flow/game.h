#pragma once
// The game driver: the one component that loads, starts, ends and shuts down levels, runs the opening
// camera sequence, reports level start and finish to analytics, and holds the level's blackboard
// through which the entities find each other.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/entity/entity_data.h"
#include "game/flow/game_result_args.h"
#include "game/flow/game_state.h"

namespace engine {
class Image;
}

namespace ZorSpace {

class Camerafollow;
class DRLevelConfig;
class GameBase;
class GunEntity;
class LevelSceneReader;
class MonsterRootEntity;
class NpcRootEntity;
class PlaneEntity;

class Game : public engine::Component {
public:
    Game();
    ~Game() override;

    /// The driver; made on an object named "Game" when there is none.
    static Game* Instance();
    /// The driver if one exists (no object is made).
    static Game* Existing() { return instance.Get(); }

    void InitGame();
    /// Loads the level to play: the debug level, or the user store's level. A stored level outside
    /// 1..MaxLevel is played as its wrapped number; a level without its rows falls back to the level
    /// played last in this run, or level 1. Each mend logs one warning.
    void LoadGame();
    /// The home form's start button.
    void StartGame();
    void UpdateGame(float elapseSeconds, float realElapseSeconds);
    void SuccessGame(std::shared_ptr<GameResultArgs> args);
    void FailGame(std::shared_ptr<GameResultArgs> args);
    void ShutdownGame();
    void SetGunEntity(ZorSpace::GunEntity* gun);
    void SetPlanEntity(ZorSpace::PlaneEntity* plane);
    /// A short black flash over the whole screen.
    void FadeBlackAnim();
    /// Levels won or lost so far in this run.
    int ResultCount() const { return m_ResultCount; }

    int DebugLevel = -1;
    bool GameStart = false;
    int CurLevelNumber = 1;
    int m_CurLevelUI = 1;
    std::unique_ptr<GameBase> CurrentGame;
    engine::Ref<ZorSpace::GunEntity> GunEntity;
    engine::Ref<ZorSpace::PlaneEntity> PlaneEntity;
    engine::Ref<MonsterRootEntity> MonsterRoot;
    engine::Ref<NpcRootEntity> NpcRoot;
    engine::Ref<ZorSpace::Camerafollow> Camerafollow;
    std::unique_ptr<ZorSpace::LevelSceneReader> LevelSceneReader;
    int GunAddFireCount = 0;
    std::vector<int> RadeArr;
    const DRLevelConfig* m_dRLevelConfig = nullptr;
    engine::Ref<engine::Image> FadeImage;
    engine::Vec3 FireScreenPoiint{0.0f};
    TransformRef m_RenderComponent;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitGameComponet();
    void InitFadeCanvas();
    engine::Routine DelayViewPort();
    void QuickdashOnGameStarted(const std::string& levelNumber);
    void QuickdashOnFinishGame(bool isSuccess, const std::string& levelNumber);

    void TraceResult(bool success);
    /// The user store's level, mended to a level number of the content when it is outside 1..MaxLevel.
    int UserLevel() const;
    /// The table that lacks the level's row ("level configuration" or "scene"), or nullptr.
    const char* MissingLevelRow(int level) const;

    int m_ResultCount = 0;
    /// The level that was last handed to the game mode in this run (0 before the first).
    int m_LastLoadedLevel = 0;
    static inline engine::Ref<Game> instance;
};

}  // namespace ZorSpace
