#pragma once
// The four form logics the form table names. Each form's own behaviour (buttons, bars, panels) comes
// with that form's code; until then a form is its content with the form base's behaviour (labels
// localised on init, shown while open).

#include "framework/form_logic.h"

namespace ZorSpace {

class HomeForm : public framework::FormLogic {};
class GameForm : public framework::FormLogic {};
class SuccessForm : public framework::FormLogic {};
class FailForm : public framework::FormLogic {};

void RegisterFormComponents();

}  // namespace ZorSpace
