#pragma once
// The form shown while a level is played: the aim marker over the gun's aim point with a blinking
// firing image, the tutorial hand's figure-of-eight for a few seconds once aiming begins, and the
// boss bar with the hit-point fraction of the monster hit last. It writes the aim point's screen
// position into the game driver every frame, for the gun's ray.

#include "engine/core/ref.h"
#include "framework/form_logic.h"
#include "game/flow/event_subscriptions.h"
#include "libs/tween/tween.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
}  // namespace engine

namespace ZorSpace {

class GameArmEvenet;
class GameBossHpEvent;
class GameHandTipsEvent;

class GameForm : public framework::FormLogic {
public:
    std::string TypeName() const override { return "GameForm"; }

    void ShowGameTips();
    void HideGameTips();
    void UpdataGameTips(float dt);
    void InitSequeenAnim();
    /// Hides the firing image while the gun holds fire (`_fire` true) and blinks it while it fires.
    void IsFire(bool _fire);
    /// Follows the aim point: the driver's FireScreenPoiint and the marker's place.
    void Refresh();

    void OnGameArmEvent(framework::EventSender sender, const GameArmEvenet& e);
    void OnGameHandTipsEvent(framework::EventSender sender, const GameHandTipsEvent& e);
    void OnGameBossHpEvent(framework::EventSender sender, const GameBossHpEvent& e);

    engine::Ref<engine::GameObject> HandImage;
    engine::Ref<engine::GameObject> m_HPtarget;
    engine::Ref<engine::GameObject> TipsNode;
    engine::Ref<engine::GameObject> LableTips;
    engine::Ref<engine::GameObject> ARM;
    engine::Ref<engine::GameObject> HoldImageT;
    engine::Ref<engine::GameObject> FireImageT;
    engine::Ref<engine::Image> FireImage;
    engine::Ref<engine::Image> HpBar;
    engine::Ref<engine::Canvas> CachedCanvas;

    bool ShowHandTips = false;
    float ShowHandTipsTime = 3.0f;
    float ShowHandTipsTimeAdd = 0.0f;
    float curHandXR = 0.0f;
    float curHanfYR = 0.0f;
    float curHandX = 0.0f;
    float curHandY = 0.0f;
    float speedX = 200.0f;
    float speedY = 400.0f;
    tween::Sequence Sequence;
    engine::Ref<engine::GameObject> Target;
    float RushProgress = 1.0f;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnOpen(const framework::UserDataPtr& userData) override;
    void OnClose(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
