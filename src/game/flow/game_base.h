#pragma once
// The game mode's shared machinery: the level's scene change (load the new scene, unload the old one)
// and the framework event subscriptions. NormalGame is the one concrete mode.

#include <functional>
#include <memory>
#include <string>

#include "framework/event_pool.h"
#include "framework/user_data.h"
#include "game/flow/event_subscriptions.h"
#include "game/flow/game_result_args.h"
#include "game/flow/game_start_args.h"
#include "game/flow/game_state.h"

namespace framework {
class HideEntityCompleteEventArgs;
class LoadSceneDependencyAssetEventArgs;
class LoadSceneFailureEventArgs;
class LoadSceneSuccessEventArgs;
class LoadSceneUpdateEventArgs;
class OpenUIFormSuccessEventArgs;
class ShowEntityFailureEventArgs;
class ShowEntitySuccessEventArgs;
class UnloadSceneSuccessEventArgs;
}  // namespace framework

namespace ZorSpace {

class GameBase : public framework::UserData {
public:
    virtual ~GameBase() = default;

    virtual ZorSpace::GameMode GameMode() const = 0;
    virtual void Initialize(const GameStartArgs& args);
    virtual void Start() = 0;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Fail(std::shared_ptr<GameResultArgs> args) = 0;
    virtual void Success(std::shared_ptr<GameResultArgs> args) = 0;
    virtual void Complete(std::shared_ptr<GameResultArgs> args) = 0;
    virtual void ShowPlayerGun() {}
    virtual void Shutdown();

    GameState State() const { return m_State; }
    bool GameOver() const { return m_GameOver; }
    const std::string& TargetSceneUrl() const { return m_TargetSceneUrl; }
    bool IsChangeSceneComplete() const { return m_IsChangeSceneComplete; }

protected:
    virtual void OnShowEntitySuccess(framework::EventSender sender,
                                     const framework::ShowEntitySuccessEventArgs& e) = 0;
    virtual void OnOpenUIFormSuccess(framework::EventSender sender,
                                     const framework::OpenUIFormSuccessEventArgs& e);
    virtual void OnShowEntityFailure(framework::EventSender sender,
                                     const framework::ShowEntityFailureEventArgs& e);
    virtual void OnHideEntityComplete(framework::EventSender sender,
                                      const framework::HideEntityCompleteEventArgs& e);

    /// Changes to the scene of scene-table row `sceneId`; `loadCompleteCb` runs once the new scene has
    /// loaded and the previous one has gone.
    void ChangeScene(int sceneId, std::function<void()> loadCompleteCb);
    /// Moves to `state` (written to the trace as kind "state").
    void SetState(GameState state);

    GameState m_State = GameState::None;
    bool m_GameOver = false;

private:
    void SubscribeEvents();
    void ChangeSceneOnEnter();
    bool IsMine(const framework::UserDataPtr& userData) const { return userData.get() == this; }

    void OnLoadSceneSuccess(framework::EventSender sender, const framework::LoadSceneSuccessEventArgs& e);
    void OnLoadSceneFailure(framework::EventSender sender, const framework::LoadSceneFailureEventArgs& e);
    void OnLoadSceneUpdate(framework::EventSender sender, const framework::LoadSceneUpdateEventArgs& e);
    void OnLoadSceneDependencyAsset(framework::EventSender sender,
                                    const framework::LoadSceneDependencyAssetEventArgs& e);
    void OnUnloadSceneSuccess(framework::EventSender sender, const framework::UnloadSceneSuccessEventArgs& e);

    bool m_IsChangeSceneComplete = false;
    std::string m_TargetSceneUrl;
    std::function<void()> m_LoadCompleteCb;
    std::function<void()> m_UnloadComleteCb;
    // From Initialize to Shutdown; declared last so that it goes first when the mode is destroyed.
    EventSubscriptions m_Events;
};

const char* GameStateName(GameState state);

/// "P2": a fraction as a percentage with two decimals (0.5 gives "50.00%").
std::string FormatP2(float fraction);

}  // namespace ZorSpace
