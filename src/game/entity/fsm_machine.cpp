/*
 * Keeps one current state among those registered and drives it: SetFsmState swaps it, OnStay ticks
 * it, and RemoveState parks a state instead of destroying it.
 */
#include "game/entity/fsm_machine.h"

namespace ZorSpace {

void FSMMachine::AddState(int id, std::unique_ptr<FSMStateBase> state) {
    if (!state || States.count(id))
        return;
    States.emplace(id, std::move(state));
}

void FSMMachine::RemoveState(int id) {
    auto it = States.find(id);
    if (it == States.end())
        return;
    m_removed.push_back(std::move(it->second));
    States.erase(it);
}

void FSMMachine::SetFsmState(int id) {
    auto it = States.find(id);
    FSMStateBase* next = it == States.end() ? nullptr : it->second.get();
    if (next == m_currentFsm)
        return;
    if (m_currentFsm)
        m_currentFsm->OnExit();
    // Set before OnEnter, so a state that switches again from its own OnEnter exits itself first.
    m_currentFsm = next;
    if (m_currentFsm)
        m_currentFsm->OnEnter();
}

void FSMMachine::OnStay(float deltaTime) {
    if (m_currentFsm)
        m_currentFsm->OnStay(deltaTime);
}

}  // namespace ZorSpace
