#pragma once
// The procedure that hosts the game: starts the platform bridges, the user store and the game driver,
// drives the driver every frame, and shows the loading overlay while a level scene loads.

#include "engine/core/ref.h"
#include "framework/event_pool.h"
#include "framework/procedure.h"
#include "game/flow/event_subscriptions.h"

namespace framework {
class LoadSceneSuccessEventArgs;
}

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace ZorSpace {

class GameChangeSceneEvent;

class ProcedureMain final : public framework::ProcedureBase {
public:
    std::string_view Name() const override { return "ProcedureMain"; }
    bool UseNativeDialog() const { return false; }

protected:
    void OnEnter(framework::ProcedureManager& owner) override;
    void OnUpdate(framework::ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(framework::ProcedureManager& owner, bool isShutdown) override;

private:
    void OnLoadSceneSuccess(framework::EventSender sender, const framework::LoadSceneSuccessEventArgs& e);
    void OnGameChangeSceneEvent(framework::EventSender sender, const GameChangeSceneEvent& e);

    engine::Ref<engine::CanvasGroup> splash;
    engine::Ref<engine::GameObject> splashT;
    engine::Ref<engine::Text> LoadingText;
    // From entering to leaving.
    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
