#pragma once
// The form of a lost level: one button that hands the result back to the game mode, which loads
// the same level again.

#include <memory>

#include "engine/core/ref.h"
#include "framework/form_logic.h"
#include "game/ui/common_button.h"

namespace ZorSpace {

class GameResultArgs;

class FailForm : public framework::FormLogic {
public:
    std::string TypeName() const override { return "FailForm"; }

    std::shared_ptr<GameResultArgs> m_ResultArgs;
    engine::Ref<CommonButton> m_NextBtn;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnOpen(const framework::UserDataPtr& userData) override;
};

}  // namespace ZorSpace
