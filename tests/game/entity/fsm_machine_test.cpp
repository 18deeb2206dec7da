/*
 * Drives FSMMachine with small states that write each callback into a list held by their shared
 * owner, so a test can compare the exact order of enter, stay and exit. States are registered
 * under an id, SetFsmState switches between them and OnStay ticks the current one.
 */
#include "game/entity/fsm_machine.h"
#include "game/entity/state_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZorSpace {
namespace {

using Calls = std::vector<std::string>;

struct Host {
    Calls calls;
};

// Reports its callbacks under a name separate from its id, which lets a test tell apart two states
// registered under the same id.
struct Named : StateBase<Host> {
    Named(Host* o, std::string n, int id) : StateBase(o), name(std::move(n)), id_(id) {}
    void OnEnter() override { Owner()->calls.push_back("enter " + name); }
    void OnStay(float) override { Owner()->calls.push_back("stay " + name); }
    void OnExit() override { Owner()->calls.push_back("exit " + name); }
    int StateID() const override { return id_; }
    std::string name;
    int id_;
};

class Fsm : public ::testing::Test {
protected:
    void SetUp() override {
        m.AddState(1, std::make_unique<Named>(&owner, "A", 1));
        m.AddState(2, std::make_unique<Named>(&owner, "B", 2));
    }
    // Declared before the machine, so it is destroyed after the states that point to it.
    Host owner;
    FSMMachine m;
};

TEST_F(Fsm, ExitBeforeEnterAndNoRepeatForTheCurrentState) {
    m.SetFsmState(1);
    m.SetFsmState(1);
    m.SetFsmState(2);
    m.SetFsmState(1);
    m.OnStay(0.1f);
    EXPECT_EQ(owner.calls, (Calls{"enter A", "exit A", "enter B", "exit B", "enter A", "stay A"}));
}

TEST_F(Fsm, UnknownIdLeavesNoCurrentState) {
    m.SetFsmState(1);
    // The switch to an unregistered id still exits A and leaves nothing to tick. Going back to 1
    // is then a real switch and enters A again.
    m.SetFsmState(99);
    m.OnStay(0.1f);
    m.SetFsmState(1);
    EXPECT_EQ(owner.calls, (Calls{"enter A", "exit A", "enter A"}));
}

TEST_F(Fsm, FirstStateOfAnIdStays) {
    // The second state for id 1 is dropped, so the switch enters "A" and not "A2".
    m.AddState(1, std::make_unique<Named>(&owner, "A2", 1));
    m.SetFsmState(1);
    EXPECT_EQ(owner.calls, (Calls{"enter A"}));
}

TEST_F(Fsm, RemovingTheCurrentStateKeepsItTickingUntilTheNextSwitch) {
    m.SetFsmState(1);
    m.RemoveState(1);
    m.OnStay(0.1f);
    // A is still current but its id is gone, so this is treated as an unknown id: A exits and
    // nothing takes its place.
    m.SetFsmState(1);  // now an unregistered id
    m.OnStay(0.1f);
    EXPECT_EQ(owner.calls, (Calls{"enter A", "stay A", "exit A"}));
    EXPECT_EQ(m.Current(), nullptr);
}

// A state switching from its own tick finishes the switch before its tick returns.
TEST_F(Fsm, SwitchFromInsideOnStay) {
    struct Switcher : StateBase<Host> {
        Switcher(Host* o, FSMMachine* mm) : StateBase(o), m(mm) {}
        void OnEnter() override { Owner()->calls.push_back("enter S"); }
        void OnStay(float) override {
            // S exits and B enters inside this call, yet S goes on running afterwards, so a state
            // must stay alive past its own exit. B is not ticked in the same OnStay.
            m->SetFsmState(2);
            Owner()->calls.push_back("stay S returns");
        }
        void OnExit() override { Owner()->calls.push_back("exit S"); }
        int StateID() const override { return 3; }
        FSMMachine* m;
    };
    m.AddState(3, std::make_unique<Switcher>(&owner, &m));
    m.SetFsmState(3);
    m.OnStay(0.1f);
    EXPECT_EQ(owner.calls, (Calls{"enter S", "exit S", "enter B", "stay S returns"}));
}

}  // namespace
}  // namespace ZorSpace
