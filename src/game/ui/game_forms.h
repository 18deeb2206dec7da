#pragma once
// The four form logics the form table names. Each adds nothing to the form base's behaviour (labels
// localised on init, shown while open): a form is its content.

#include "framework/form_logic.h"

namespace ZorSpace {

class HomeForm : public framework::FormLogic {};
class GameForm : public framework::FormLogic {};
class SuccessForm : public framework::FormLogic {};
class FailForm : public framework::FormLogic {};

}  // namespace ZorSpace
