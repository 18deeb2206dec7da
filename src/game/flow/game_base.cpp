/*
 * Changes the level's scene for a game mode and reports the progress as GameChangeSceneEvent.
 * Initialize subscribes the handlers; ChangeScene then clears sounds and entities and starts the
 * change, and the rest runs from the scene events. A scene that is already loaded is unloaded and
 * then loaded again, while a different one is loaded before the old one is unloaded. The two
 * stored callbacks hold the next step of either path, so the handlers must stay subscribed until
 * the change is over.
 */
#include "game/flow/game_base.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

#include "framework/data_table_manager.h"
#include "framework/entity_events.h"
#include "framework/entity_manager.h"
#include "framework/form_events.h"
#include "framework/game_speed.h"
#include "framework/log.h"
#include "framework/scene_events.h"
#include "framework/scene_manager.h"
#include "framework/sound_manager.h"
#include "game/data/dr_scene.h"
#include "game/flow/asset_utility.h"
#include "game/flow/game_change_scene_event.h"
#include "game/game_entry.h"

namespace ZorSpace {

using namespace framework;

namespace {

/// The user data of an unload: the scene's asset path.
class SceneAssetUserData final : public UserData {
public:
    explicit SceneAssetUserData(std::string asset) : Asset(std::move(asset)) {}
    std::string Asset;
};

}  // namespace

std::string FormatP2(float fraction) {
    return fmt::format("{:.2f}%", fraction * 100.0f);
}

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Preload:
            return "Preload";
        case GameState::Loading:
            return "Loading";
        case GameState::Loaded:
            return "Loaded";
        case GameState::Running:
            return "Running";
        case GameState::Complete:
            return "Complete";
    }
    // The switch has no default, so a compiler can warn about a state without a case; this covers
    // values outside the enum.
    return "?";
}

void GameBase::SetState(GameState state) {
    m_State = state;
    engine::Trace::Write("state", {{"state", GameStateName(state)}});
}

void GameBase::Initialize(const GameStartArgs& /*args*/) {
    // Cleared for each level because the same mode object is reused, and Game::UpdateGame stops
    // updating it while this is set.
    m_GameOver = false;
    SubscribeEvents();
}

void GameBase::Shutdown() {
    // m_TargetSceneUrl is kept, so the next ChangeScene still knows which scene to unload.
    m_Events.UnsubscribeAll();
}

void GameBase::SubscribeEvents() {
    // A second Initialize without a Shutdown between keeps the first set of handlers.
    if (m_Events.Count() > 0)
        return;
    ChangeSceneOnEnter();
    m_Events.Subscribe(this, &GameBase::OnHideEntityComplete);
    m_Events.Subscribe(this, &GameBase::OnShowEntitySuccess);
    m_Events.Subscribe(this, &GameBase::OnShowEntityFailure);
    m_Events.Subscribe(this, &GameBase::OnOpenUIFormSuccess);
}

void GameBase::ChangeSceneOnEnter() {
    // True means that no change is under way. The member starts false, and ChangeScene would
    // refuse the first level without this.
    m_IsChangeSceneComplete = true;
    m_Events.Subscribe(this, &GameBase::OnLoadSceneSuccess);
    m_Events.Subscribe(this, &GameBase::OnLoadSceneFailure);
    m_Events.Subscribe(this, &GameBase::OnLoadSceneUpdate);
    m_Events.Subscribe(this, &GameBase::OnLoadSceneDependencyAsset);
    m_Events.Subscribe(this, &GameBase::OnUnloadSceneSuccess);
    if (GameEntry::Event)
        GameEntry::Event->Fire(this, std::make_unique<GameChangeSceneEvent>(0.0f, false));
}

void GameBase::ChangeScene(int sceneId, std::function<void()> loadCompleteCb) {
    // A refused call also drops its callback, so the caller gets no later notice.
    if (!m_IsChangeSceneComplete) {
        Log::Info("场景正在加载中，不能重复加载！！！");
        return;
    }
    m_IsChangeSceneComplete = false;
    if (GameEntry::Sound) {
        // Items still loading are stopped along with the loaded ones, here and for entities below,
        // so that they do not turn up in the next level.
        GameEntry::Sound->StopAllLoadingSounds();
        GameEntry::Sound->StopAllLoadedSounds();
    }
    if (GameEntry::Entity) {
        GameEntry::Entity->HideAllLoadingEntities();
        GameEntry::Entity->HideAllLoadedEntities();
    }
    if (GameEntry::Base)
        GameEntry::Base->ResetNormalGameSpeed();

    const DRScene* row = nullptr;
    if (GameEntry::DataTable) {
        if (const auto* table = GameEntry::DataTable->GetDataTable<DRScene>())
            row = table->GetDataRow(sceneId);
    }
    if (!row) {
        Log::Warning("Can not load scene '{}' from data table.", sceneId);
        return;
    }
    std::string target = AssetUtility::GetSceneAsset(row->AssetName());
    // Steps left from an earlier change must not run in this one.
    m_LoadCompleteCb = nullptr;
    m_UnloadComleteCb = nullptr;
    SceneManager& scenes = *GameEntry::Scene;
    // The mode passes itself as user data, and IsMine later compares that address to pick out its
    // own load events.
    UserDataPtr self = Borrow(this);
    if (scenes.SceneIsLoaded(target)) {
        // The same level again: unload it, then load it fresh.
        m_LoadCompleteCb = std::move(loadCompleteCb);
        // Set before the unload is requested, so the step is in place when the success event
        // arrives. It captures copies because it runs after ChangeScene may have returned. The
        // order is unload, load, then loadCompleteCb.
        m_UnloadComleteCb = [target, self] { GameEntry::Scene->LoadScene(target, 0, self); };
        scenes.UnloadScene(target, std::make_shared<SceneAssetUserData>(target));
        return;
    }
    scenes.LoadScene(target, 0, self);
    // Going from scene A to B, this runs once B has loaded: B becomes the current scene, A is
    // unloaded, and cb waits for that unload. For the first level there is no previous scene, so
    // cb runs at once. The lambda is mutable because it moves cb out.
    m_LoadCompleteCb = [this, target, cb = std::move(loadCompleteCb)]() mutable {
        std::string previous = m_TargetSceneUrl;
        m_TargetSceneUrl = target;
        if (!previous.empty()) {
            m_UnloadComleteCb = std::move(cb);
            GameEntry::Scene->UnloadScene(previous, std::make_shared<SceneAssetUserData>(previous));
        } else if (cb) {
            cb();
        }
    };
}

void GameBase::OnLoadSceneSuccess(EventSender, const LoadSceneSuccessEventArgs& ne) {
    if (!IsMine(ne.UserData))
        return;
    Log::Info("Load scene '{}' OK.", ne.SceneAssetName);
    // Tells that the new scene has loaded; when scenes differ, the old one is only now about to be
    // unloaded.
    m_IsChangeSceneComplete = true;
    if (m_LoadCompleteCb) {
        // Moved out and cleared before the call, so the callback may set a new step without
        // destroying the function that is running.
        auto cb = std::move(m_LoadCompleteCb);
        m_LoadCompleteCb = nullptr;
        cb();
    }
    GameEntry::Event->Fire(this, std::make_unique<GameChangeSceneEvent>(1.0f, true));
}

void GameBase::OnLoadSceneFailure(EventSender, const LoadSceneFailureEventArgs&) {}

void GameBase::OnLoadSceneUpdate(EventSender, const LoadSceneUpdateEventArgs& ne) {
    if (!IsMine(ne.UserData))
        return;
    Log::Info("Load scene '{}' update, progress '{}'.", ne.SceneAssetName, FormatP2(ne.Progress));
    // Carries false even at full progress; the loaded flag comes from OnLoadSceneSuccess.
    GameEntry::Event->Fire(this, std::make_unique<GameChangeSceneEvent>(ne.Progress, false));
}

void GameBase::OnLoadSceneDependencyAsset(EventSender, const LoadSceneDependencyAssetEventArgs& ne) {
    if (!IsMine(ne.UserData))
        return;
    Log::Info("Load scene '{}' dependency asset '{}', count '{}/{}'.", ne.SceneAssetName,
              ne.DependencyAssetName, ne.LoadedCount, ne.TotalCount);
}

void GameBase::OnUnloadSceneSuccess(EventSender, const UnloadSceneSuccessEventArgs&) {
    // Empty unless ChangeScene left a step: loading the same scene again, or the caller's callback
    // after the old scene has gone.
    if (m_UnloadComleteCb) {
        auto cb = std::move(m_UnloadComleteCb);
        m_UnloadComleteCb = nullptr;
        cb();
    }
}

void GameBase::OnOpenUIFormSuccess(EventSender, const OpenUIFormSuccessEventArgs&) {}

void GameBase::OnShowEntityFailure(EventSender, const ShowEntityFailureEventArgs& ne) {
    // A failed entity is only logged here; the mode's state does not change.
    Log::Warning("Show entity failure with error message '{}'.", ne.ErrorMessage);
}

void GameBase::OnHideEntityComplete(EventSender, const HideEntityCompleteEventArgs&) {}

}  // namespace ZorSpace
