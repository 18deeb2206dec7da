/*
 * Drives the in-game display: the aim marker, the aiming hint and the boss bar. OnInit finds the
 * nodes, and OnOpen subscribes to the events and resets what is shown. The event handlers mostly
 * store state, such as the target and the bar's goal, which OnUpdate then turns into movement each
 * frame. Missing nodes leave empty references, and the steps that use them are skipped.
 */
#include "game/ui/game_form.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/log.h"
#include "game/data/model_node.h"
#include "game/flow/game.h"
#include "game/flow/game_arm_evenet.h"
#include "game/flow/game_boss_hp_event.h"
#include "game/flow/game_hand_tips_event.h"
#include "game/ui/floating_ui_item.h"
#include "game/ui/ui_nodes.h"
#include "libs/tween/tweens.h"
#include "libs/tween/ui_tweens.h"

namespace ZorSpace {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

void SetActive(const engine::Ref<engine::GameObject>& node, bool active) {
    if (engine::GameObject* go = node.Get())
        go->SetActive(active);
}

// A node that is not found becomes an empty reference; `without` tells ModelNode::Find what the
// form lacks in that case.
engine::Ref<engine::GameObject> Node(const engine::Transform& under, std::string_view name,
                                     std::string_view without) {
    engine::Transform* t = ModelNode::Find(under, "GameForm", name, without);
    return engine::Ref<engine::GameObject>(t ? &t->gameObject() : nullptr);
}

}  // namespace

void GameForm::OnInit(const framework::UserDataPtr& userData) {
    FormLogic::OnInit(userData);
    engine::Transform& self = transform();
    HandImage = Node(self, "HandImage", "the aiming hint has no hand");
    m_HPtarget = Node(self, "HpNode", "no boss bar is shown");
    TipsNode = Node(self, "HandTipsNoe", "no aiming hint is shown");
    LableTips = Node(self, "LableTips", "the aiming hint has no text");
    ARM = Node(self, "LevelBarItem", "no aim marker follows the gun");
    // The two images are looked up under the marker, so without a marker both stay empty.
    if (engine::GameObject* arm = ARM.Get()) {
        HoldImageT = Node(arm->transform(), "ArmImageHold", "the aim marker shows no holding image");
        FireImageT = Node(arm->transform(), "ArmImageFire", "the aim marker shows no firing image");
    }
    if (engine::GameObject* fire = FireImageT.Get())
        FireImage = engine::Ref<engine::Image>(fire->GetComponent<engine::Image>());
    HpBar = engine::Ref<engine::Image>(UINodes::Get<engine::Image>(*this, "HpBar"));
    // Warns only when the bar's node exists, as a missing node was already looked up with its own
    // message.
    if (!HpBar && m_HPtarget)
        framework::Log::Warning("GameForm has no \"HpBar\" image: the boss bar does not fill.");
    CachedCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
}

void GameForm::OnOpen(const framework::UserDataPtr& userData) {
    FormLogic::OnOpen(userData);
    m_Events.Subscribe(this, &GameForm::OnGameArmEvent);
    m_Events.Subscribe(this, &GameForm::OnGameHandTipsEvent);
    m_Events.Subscribe(this, &GameForm::OnGameBossHpEvent);
    HideGameTips();
    InitSequeenAnim();
    // Needs the sequence made by InitSequeenAnim just above, which it pauses.
    IsFire(true);
    SetActive(ARM, false);
    SetActive(m_HPtarget, false);
    if (engine::Image* bar = HpBar.Get())
        bar->SetFillAmount(0.0f);
    // The image starts empty and the goal is full, so the bar grows from 0 towards 1 unless an
    // event sets another goal.
    RushProgress = 1.0f;
}

void GameForm::OnClose(bool isShutdown, const framework::UserDataPtr& userData) {
    FormLogic::OnClose(isShutdown, userData);
    m_Events.UnsubscribeAll();
}

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    UpdataGameTips(elapseSeconds);
    Refresh();
    if (engine::Image* bar = HpBar.Get()) {
        float fill = bar->fillAmount();
        // Closes a tenth of the remaining gap at each update: towards a goal of 1, an empty bar
        // goes to 0.1, 0.19, then 0.271.
        bar->SetFillAmount(fill + (RushProgress - fill) * 0.1f);
    }
}

void GameForm::InitSequeenAnim() {
    // The form can be opened again, and the earlier sequence would still be fading the same image.
    Sequence.Kill();
    engine::Image* image = FireImage.Get();
    if (!image)
        return;
    image->color.a = 1.0f;
    Sequence = tween::MakeSequence();
    // Two fades of 0.05 s each, to full and then to 0.1, make one blink of 0.1 s.
    Sequence.Append(tween::Fade(*image, 1.0f, 0.05f)).Append(tween::Fade(*image, 0.1f, 0.05f));
    Sequence.SetLoops(-1);
}

// True hides the firing image and pauses its blinking; false shows the image and plays it.
void GameForm::IsFire(bool _fire) {
    SetActive(FireImageT, !_fire);
    if (_fire)
        Sequence.Pause();
    else
        Sequence.Play();
}

void GameForm::OnGameArmEvent(framework::EventSender, const GameArmEvenet& e) {
    IsFire(e.m_Fire);
    // The first target is kept for as long as its reference holds; later events change only the
    // firing state.
    if (!Target)
        Target = e.m_Target;
}

void GameForm::OnGameHandTipsEvent(framework::EventSender, const GameHandTipsEvent&) {
    // The marker stays on after the hint times out; it is OnOpen that hides it.
    SetActive(ARM, true);
    ShowGameTips();
}

void GameForm::OnGameBossHpEvent(framework::EventSender, const GameBossHpEvent& e) {
    RushProgress = e.HPProgress;
    // At zero the bar is hidden at once, without waiting for the fill to run down.
    SetActive(m_HPtarget, e.HPProgress > 0.0f);
}

void GameForm::ShowGameTips() {
    // Another hint event while the hint is showing gives it its full time again.
    ShowHandTipsTimeAdd = 0.0f;
    ShowHandTips = true;
    SetActive(TipsNode, true);
    SetActive(LableTips, true);
}

void GameForm::HideGameTips() {
    ShowHandTips = false;
    SetActive(TipsNode, false);
    SetActive(LableTips, false);
}

void GameForm::UpdataGameTips(float dt) {
    if (!ShowHandTips)
        return;
    ShowHandTipsTimeAdd += dt;
    if (ShowHandTipsTimeAdd >= ShowHandTipsTime)
        HideGameTips();
    // The angles are in degrees and carry on from one hint to the next, since nothing here resets
    // them.
    curHandXR += speedX * dt;
    curHanfYR += speedY * dt;
    if (engine::GameObject* hand = HandImage.Get()) {
        // The hand swings 214.5 units sideways around half of curHandX and 96.5 units up and down
        // around curHandY. At angles of 0 it is at the far right, at middle height. Each axis has
        // its own speed, so the path is an ellipse only when the two are equal.
        float x = curHandX * 0.5f + 429.0f * 0.5f * std::cos(curHandXR / kDegreesPerRadian);
        float y = curHandY + 193.0f * 0.5f * std::sin(curHanfYR / kDegreesPerRadian);
        hand->transform().SetLocalPosition({x, y, 0.0f});
    }
}

void GameForm::Refresh() {
    engine::GameObject* target = Target.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!target || !camera)
        return;
    engine::Vec3 screen = camera->WorldToScreenPoint(target->transform().position());
    // The screen point is shared with the game before the marker is dealt with, so it is updated
    // even when the form has no canvas or marker.
    if (Game* game = Game::Existing())
        game->FireScreenPoiint = screen;
    engine::Canvas* canvas = CachedCanvas.Get();
    engine::GameObject* arm = ARM.Get();
    // The marker sits 20 canvas units right of and 20 below the target's point.
    if (canvas && arm)
        FloatingUiItem::PlaceAtScreenPoint(arm->transform(), *canvas, screen, {20.0f, -20.0f});
}

}  // namespace ZorSpace
