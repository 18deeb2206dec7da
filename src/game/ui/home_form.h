#pragma once
// The form between loading a level and starting it: the level number the player sees, the gun's
// speed as a number and a row of lit pips, and the start button.

#include "engine/core/ref.h"
#include "framework/form_logic.h"
#include "game/flow/event_subscriptions.h"
#include "game/ui/common_button.h"
#include "libs/tween/tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ZorSpace {

class GunGameSpeedEvent;

class HomeForm : public framework::FormLogic {
public:
    std::string TypeName() const override { return "HomeForm"; }

    /// Pips lit for a gun speed when one pip stands for `per`: speed / per + 1, the division dropping
    /// the remainder toward zero (a `per` below 1 counts as 1).
    static int PipCount(int speed, int per);

    void StartButtonClick();
    /// Shows the first `point` pips of "GunSpeedNode" and hides the rest.
    void RefreshGunSpeedPanel(int point);
    void OnGunGameSpeedEvent(framework::EventSender sender, const GunGameSpeedEvent& e);

    engine::Ref<CommonButton> StartButton;
    engine::Ref<engine::GameObject> GunSpeedNode;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnOpen(const framework::UserDataPtr& userData) override;
    void OnClose(bool isShutdown, const framework::UserDataPtr& userData) override;

private:
    engine::Ref<engine::Text> m_GunSpeed;
    engine::Ref<engine::Text> m_LevelLabel;
    engine::Ref<engine::Image> m_LevelBgImage;
    EventSubscriptions m_Events;
    /// The speed label's pop when the speed changes.
    tween::Tween m_SpeedPop;
};

}  // namespace ZorSpace
