/*
 * Prepares the form in two stages: OnInit finds the start button and the pip row, and OnOpen
 * writes the texts, subscribes to speed changes and lights the first pip. From then on each speed
 * event rewrites the number, pops the label and recounts the pips, until OnClose drops the
 * subscription. A missing node costs its own part of the form, not the rest.
 */
#include "game/ui/home_form.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/config_manager.h"
#include "framework/log.h"
#include "game/data/config_value.h"
#include "game/data/model_node.h"
#include "game/data/user_component.h"
#include "game/flow/game.h"
#include "game/flow/gun_game_speed_event.h"
#include "game/game_entry.h"
#include "game/ui/common_button.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_nodes.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {

// With `per` 5, speed 4 gives 0 + 1 = 1 pip and speed 12 gives 2 + 1 = 3. Raising `per` to at
// least 1 keeps a zero setting from dividing by zero.
int HomeForm::PipCount(int speed, int per) {
    return speed / (per < 1 ? 1 : per) + 1;
}

void HomeForm::OnInit(const framework::UserDataPtr& userData) {
    FormLogic::OnInit(userData);
    StartButton = engine::Ref<CommonButton>(UINodes::Get<CommonButton>(*this, "StartButton"));
    if (CommonButton* button = StartButton.Get())
        button->AddClickListen([this] { StartButtonClick(); });
    else
        framework::Log::Warning("HomeForm has no 'StartButton' with a CommonButton.");
    engine::Transform* pips =
        ModelNode::Find(transform(), "HomeForm", "GunSpeedNode", "no gun speed pips are shown");
    GunSpeedNode = engine::Ref<engine::GameObject>(pips ? &pips->gameObject() : nullptr);
}

// The form opens with speed 2 and one pip, which agree under the default of 5 speed per pip: 2 / 5
// + 1 = 1.
void HomeForm::OnOpen(const framework::UserDataPtr& userData) {
    FormLogic::OnOpen(userData);
    m_GunSpeed = engine::Ref<engine::Text>(UINodes::Get<engine::Text>(*this, "GunSpeed"));
    if (engine::Text* speed = m_GunSpeed.Get())
        UIExtension::SetLocalText(*speed, "Home.GunSpeed", 2);
    else
        framework::Log::Warning("HomeForm has no \"GunSpeed\" text: the gun speed is not written.");
    // The level label and its background are looked up until the label is found, then kept for
    // later openings; the speed text is looked up at each opening.
    if (!m_LevelLabel) {
        m_LevelBgImage = engine::Ref<engine::Image>(UINodes::Get<engine::Image>(*this, "LevelBgImage"));
        m_LevelLabel = engine::Ref<engine::Text>(UINodes::Get<engine::Text>(*this, "LevelText"));
    }
    if (engine::Text* level = m_LevelLabel.Get())
        UIExtension::SetLocalText(*level, "Home.Level", GameEntry::User ? GameEntry::User->GetUILevel() : 1);
    else
        framework::Log::Warning("HomeForm has no \"LevelText\" text: the level number is not shown.");
    m_Events.Subscribe(this, &HomeForm::OnGunGameSpeedEvent);
    RefreshGunSpeedPanel(1);
}

void HomeForm::OnClose(bool isShutdown, const framework::UserDataPtr& userData) {
    FormLogic::OnClose(isShutdown, userData);
    m_Events.UnsubscribeAll();
}

void HomeForm::StartButtonClick() {
    if (Game* game = Game::Existing())
        game->StartGame();
}

// Pip i needs a point of at least i + 1: point 3 lights indices 0, 1 and 2. A point beyond the row
// lights the whole row, and 0 or less lights none.
void HomeForm::RefreshGunSpeedPanel(int point) {
    engine::GameObject* node = GunSpeedNode.Get();
    if (!node)
        return;
    const auto& pips = node->transform().children();
    for (size_t i = 0; i < pips.size(); ++i)
        pips[i]->gameObject().SetActive(point >= static_cast<int>(i) + 1);
}

void HomeForm::OnGunGameSpeedEvent(framework::EventSender, const GunGameSpeedEvent& e) {
    framework::Log::Info("攻速更新了 ----------");
    framework::Log::Info("{}", e.Speed);
    if (engine::Text* speed = m_GunSpeed.Get()) {
        UIExtension::SetLocalText(*speed, "Home.GunSpeed", e.Speed);
        // The last pop is finished first, so pops never start from a swollen label.
        m_SpeedPop.Kill(true);
        m_SpeedPop = tween::PunchScale(speed->transform(), engine::Vec3(0.3f), 0.25f, 1, 1.0f);
    }
    int per = ConfigValue::Int("Gun.SpeedFirePoint", 5);
    RefreshGunSpeedPanel(PipCount(e.Speed, per));
}

}  // namespace ZorSpace
