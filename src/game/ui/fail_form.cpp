/*
 * Wires the fail button to hand on the level's result. The listener captures the form rather than
 * the arguments, so a click passes whatever the latest OnOpen stored.
 */
#include "game/ui/fail_form.h"

#include "framework/log.h"
#include "game/ui/common_button.h"
#include "game/ui/result_button.h"
#include "game/ui/ui_nodes.h"

namespace ZorSpace {

void FailForm::OnInit(const framework::UserDataPtr& userData) {
    FormLogic::OnInit(userData);
    // A repeated OnInit keeps the button and listener already found.
    if (m_NextBtn)
        return;
    m_NextBtn = engine::Ref<CommonButton>(UINodes::Get<CommonButton>(*this, "FailBtn"));
    if (CommonButton* button = m_NextBtn.Get())
        button->AddClickListen([this] { ResultButton::Complete(m_ResultArgs); });
    else
        framework::Log::Warning("FailForm has no 'FailBtn' with a CommonButton.");
}

void FailForm::OnOpen(const framework::UserDataPtr& userData) {
    FormLogic::OnOpen(userData);
    m_ResultArgs = ResultButton::ArgsOf(userData);
}

}  // namespace ZorSpace
