#pragma once
// A state bound to its owner (a survivor or a monster), with the id it is registered under.

#include "game/entity/fsm_state_base.h"

namespace ZorSpace {

template <typename T>
class StateBase : public FSMStateBase {
public:
    explicit StateBase(T* owner) : m_Owner(owner) {}
    virtual int StateID() const = 0;
    T* Owner() const { return m_Owner; }

private:
    T* m_Owner;
};

}  // namespace ZorSpace
