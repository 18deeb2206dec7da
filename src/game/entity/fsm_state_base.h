#pragma once
// One state of the survivors' and monsters' state machine: entered, ticked while current, exited.

namespace ZorSpace {

class FSMStateBase {
public:
    virtual ~FSMStateBase() = default;
    virtual void OnEnter() = 0;
    virtual void OnStay(float deltaTime) = 0;
    virtual void OnExit() = 0;
};

}  // namespace ZorSpace
