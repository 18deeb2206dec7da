/*
 * Counts rescued survivors while the form is open and shows the result panel that the end event
 * asks for. OnInit collects the nodes and wires the button, OnOpen resets the count, subscribes
 * and takes the result arguments, and each survival event adds one and redraws the marks and the
 * rating. The button hands those arguments to the game mode. OnClose ends the subscriptions, so
 * rescues reported later are not counted.
 */
#include "game/ui/success_form.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/general_number.h"
#include "framework/log.h"
#include "game/data/model_node.h"
#include "game/flow/game.h"
#include "game/flow/gamen_end_event.h"
#include "game/flow/npc_survival_event.h"
#include "game/ui/common_button.h"
#include "game/ui/result_button.h"
#include "game/ui/ui_nodes.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& node, bool active) {
    if (engine::GameObject* go = node.Get())
        go->SetActive(active);
}

// Returns an empty ref when the node is missing; SetActive and the other users test for that, so a
// form without the node still runs.
engine::Ref<engine::GameObject> Node(const engine::Component& under, std::string_view name,
                                     std::string_view without) {
    engine::Transform* t = ModelNode::Find(under.transform(), "SuccessForm", name, without);
    return engine::Ref<engine::GameObject>(t ? &t->gameObject() : nullptr);
}

}  // namespace

void SuccessForm::OnInit(const framework::UserDataPtr& userData) {
    FormLogic::OnInit(userData);
    // A repeated OnInit keeps the button found before, so the click listener is not added twice.
    // The listener reads m_ResultArgs at the click, and so passes on the arguments of the latest
    // opening.
    if (!m_NextBtn) {
        m_NextBtn = engine::Ref<CommonButton>(UINodes::Get<CommonButton>(*this, "SuccessBtn"));
        if (CommonButton* button = m_NextBtn.Get())
            button->AddClickListen([this] { ResultButton::Complete(m_ResultArgs); });
        else
            framework::Log::Warning("SuccessForm has no 'SuccessBtn' with a CommonButton.");
    }
    Panel1 = Node(*this, "Panel1", "the helicopter's leaving shows no panel");
    Panel2 = Node(*this, "Panel2", "the evacuation shows no panel");
    RotateBG = Node(*this, "RotateBG", "no rays turn behind the result");
    PeopleNode = Node(*this, "PeopleNode", "the rescued survivors are not counted on the form");
    SuccessRade = engine::Ref<engine::Text>(UINodes::Get<engine::Text>(*this, "SuccessRade"));
    m_TextTransform = Node(*this, "Empty", "the rescue rating is not shown");
    // Warns only when the "Empty" node exists, since the search for that node was already given
    // the same message to report.
    if (!SuccessRade && m_TextTransform)
        framework::Log::Warning("SuccessForm has no \"SuccessRade\" text: the rescue rating is not shown.");
    // Emptied first so that a second OnInit does not append the slots again. Entry i belongs to
    // slot i: a slot with fewer than two children gets an empty ref rather than being skipped,
    // which would shift the marks after it.
    m_Transforms.clear();
    if (engine::GameObject* people = PeopleNode.Get()) {
        for (engine::Transform* slot : people->transform().children()) {
            engine::GameObject* mark = slot->childCount() > 1 ? &slot->GetChild(1)->gameObject() : nullptr;
            m_Transforms.emplace_back(mark);
        }
    }
}

void SuccessForm::OnOpen(const framework::UserDataPtr& userData) {
    FormLogic::OnOpen(userData);
    // The count must be back at 0 before RefreshPanel1 below draws it, or the marks of the last
    // opening would show.
    Survival = 0;
    m_Events.Subscribe(this, &SuccessForm::OnNpcSurvivalEvent);
    m_Events.Subscribe(this, &SuccessForm::OnGameEndEvent);
    m_ResultArgs = ResultButton::ArgsOf(userData);
    SetActive(Panel1, false);
    SetActive(Panel2, false);
    if (Game* game = Game::Existing())
        game->FadeBlackAnim();
    RefreshPanel1();
}

void SuccessForm::OnClose(bool isShutdown, const framework::UserDataPtr& userData) {
    FormLogic::OnClose(isShutdown, userData);
    m_Events.UnsubscribeAll();
}

// The turn scales with the frame time: a frame of 0.5 seconds adds 0.5 * 10 = 5 to the rotation
// about z, so the speed does not depend on the frame rate.
void SuccessForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    FormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    if (engine::GameObject* bg = RotateBG.Get())
        bg->transform().Rotate(engine::Vec3(0.0f, 0.0f, elapseSeconds * 10.0f), engine::Space::Self);
}

// With Survival at 3, marks 0 to 2 are shown, slot 2 alone pops because 2 + 1 equals 3, and the
// rating is 3 * 0.1 = 0.3. At 0, as on opening, no slot pops and every mark is hidden. Survivors
// beyond the last slot still raise the rating.
void SuccessForm::RefreshPanel1() {
    engine::GameObject* people = PeopleNode.Get();
    for (size_t i = 0; i < m_Transforms.size(); ++i) {
        if (people && Survival == static_cast<int>(i) + 1 && i < people->transform().children().size())
            tween::PunchScale(*people->transform().GetChild(static_cast<int>(i)), engine::Vec3(1.2f), 0.3f,
                              10, 1.0f);
        SetActive(m_Transforms[i], static_cast<int>(i) < Survival);
    }
    if (engine::Text* rating = SuccessRade.Get())
        rating->SetText(framework::FormatText("{0}", static_cast<float>(Survival) * 0.1f));
    // The rating's pop is built once and then restarted. Turning auto-kill off keeps the finished
    // tween active for that; otherwise the first branch would not find it after it had played out.
    if (m_CahcedTweener.IsActive()) {
        m_CahcedTweener.Restart();
    } else if (engine::GameObject* pulse = m_TextTransform.Get()) {
        m_CahcedTweener = tween::PunchScale(pulse->transform(), engine::Vec3(0.4f), 0.2f, 1, 1.0f);
        m_CahcedTweener.SetAutoKill(false);
    }
}

void SuccessForm::OnNpcSurvivalEvent(framework::EventSender, const NpcSurvivalEvent&) {
    ++Survival;
    RefreshPanel1();
}

// Showing one panel hides the other, so the two are not up together. None hides both, and an
// unknown value leaves them as they are.
void SuccessForm::OnGameEndEvent(framework::EventSender, const GamenEndEvent& e) {
    switch (e.m_OpenType) {
        case GamenEndEvent::OpenType::Panel1:
            SetActive(Panel1, true);
            SetActive(Panel2, false);
            break;
        case GamenEndEvent::OpenType::Panel2:
            SetActive(Panel1, false);
            SetActive(Panel2, true);
            break;
        case GamenEndEvent::OpenType::None:
            SetActive(Panel1, false);
            SetActive(Panel2, false);
            break;
        default:
            break;
    }
}

}  // namespace ZorSpace
