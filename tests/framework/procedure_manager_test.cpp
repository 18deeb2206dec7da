/*
 * Checks the state machine that runs one procedure at a time. Procedures are added, one is started
 * by name, and Update() drives it until it asks for a change or the manager shuts down. The
 * procedures write each hook they receive into a shared log, so the order of calls can be compared
 * as a whole. That log is declared before the manager because shutdown hooks still write to it.
 */
#include "framework/procedure_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/error.h"

namespace framework {
namespace {

class Recording : public ProcedureBase {
public:
    Recording(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    std::string_view Name() const override { return name_; }
    // Optional action run inside the update hook, which lets a test ask for a change from within
    // the procedure itself.
    std::function<void(ProcedureManager&)> onUpdate;

protected:
    void OnInit(ProcedureManager&) override { Note("init"); }
    void OnEnter(ProcedureManager&) override { Note("enter"); }
    void OnUpdate(ProcedureManager& owner, float, float) override {
        Note("update");
        if (onUpdate)
            onUpdate(owner);
    }
    void OnLeave(ProcedureManager&, bool isShutdown) override {
        Note(isShutdown ? "leave(shutdown)" : "leave");
    }
    void OnDestroy(ProcedureManager&) override { Note("destroy"); }

private:
    void Note(const std::string& what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

// Separate types, because ChangeProcedure<T>() and Get<T>() find a procedure by its class, while
// Start() goes by name.
class Launch final : public Recording {
public:
    using Recording::Recording;
};
class Main final : public Recording {
public:
    using Recording::Recording;
};

TEST(ProcedureManager, RunsTheHooksInOrderThroughAChange) {
    std::vector<std::string> log;
    ProcedureManager m;
    auto launch = std::make_unique<Launch>("Launch", &log);
    launch->onUpdate = [](ProcedureManager& owner) { owner.ChangeProcedure<Main>(); };
    m.Add(std::move(launch));
    m.Add(std::make_unique<Main>("Main", &log));
    m.Start("Launch");
    EXPECT_EQ(m.Current()->Name(), "Launch");
    // The change asked for during Launch's update is complete when this returns, but Main gets its
    // first update only in the next call.
    m.Update(0.1f, 0.1f);
    EXPECT_EQ(m.Current()->Name(), "Main");
    EXPECT_EQ(m.Get<Main>(), m.Current());
    m.Update(0.25f, 0.25f);
    // The time starts again with each procedure: the 0.1 s spent in Launch isn't counted.
    EXPECT_FLOAT_EQ(m.CurrentTime(), 0.25f);
    m.Shutdown();
    EXPECT_EQ(m.Current(), nullptr);
    // Both are initialized before the first is entered, and both are destroyed in the order added,
    // even Launch, which had already left.
    EXPECT_EQ(log, (std::vector<std::string>{"Launch.init", "Main.init", "Launch.enter", "Launch.update",
                                             "Launch.leave", "Main.enter", "Main.update",
                                             "Main.leave(shutdown)", "Launch.destroy", "Main.destroy"}));
}

TEST(ProcedureManager, RefusesUnknownAndDuplicateProcedures) {
    std::vector<std::string> log;
    ProcedureManager m;
    m.Add(std::make_unique<Launch>("Launch", &log));
    // The class differs but the name is taken, and names must be unique.
    EXPECT_THROW(m.Add(std::make_unique<Main>("Launch", &log)), Error);
    EXPECT_THROW(m.ChangeProcedure("Launch"), Error) << "not started";
    // A failed start leaves the manager unstarted, so the valid Start() below still works.
    EXPECT_THROW(m.Start("Nowhere"), Error);
    m.Start("Launch");
    EXPECT_THROW(m.ChangeProcedure("Nowhere"), Error);
    // The Main refused above was never registered, so looking it up by type fails too.
    EXPECT_THROW(m.ChangeProcedure<Main>(), Error);
    EXPECT_EQ(m.Current()->Name(), "Launch") << "a refused change leaves the current procedure in place";
}

}  // namespace
}  // namespace framework
