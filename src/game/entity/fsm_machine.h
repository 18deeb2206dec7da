#pragma once
// The small state machine of survivors and monsters: states by integer id, exit before enter,
// and the owner's per-frame tick forwarded to the current state.

#include <map>
#include <memory>
#include <vector>

#include "game/entity/fsm_state_base.h"

namespace ZorSpace {

class FSMMachine {
public:
    /// Registers a state; an id already in use keeps its first state.
    void AddState(int id, std::unique_ptr<FSMStateBase> state);
    /// Unregisters an id. The current state stays current (and alive) even when it is the one removed.
    void RemoveState(int id);
    /// Switches to the state of `id`: nothing when it is already current; otherwise the current one
    /// exits, then the new one (none for an unknown id) enters.
    void SetFsmState(int id);
    void OnStay(float deltaTime);

    FSMStateBase* Current() const { return m_currentFsm; }
    bool Has(int id) const { return States.count(id) != 0; }

private:
    std::map<int, std::unique_ptr<FSMStateBase>> States;
    // Removed states live on with the machine: one may still be current, or running its own tick.
    std::vector<std::unique_ptr<FSMStateBase>> m_removed;
    FSMStateBase* m_currentFsm = nullptr;
};

}  // namespace ZorSpace
