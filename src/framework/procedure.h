#pragma once
// Base of the application's procedures: the states of the procedure state machine. Override the
// hooks you need and call the base's first.

#include <string_view>

namespace framework {

class ProcedureManager;

class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    /// The name the trace and ChangeProcedure(name) use.
    virtual std::string_view Name() const = 0;

protected:
    friend class ProcedureManager;

    /// Once, when the machine starts.
    virtual void OnInit(ProcedureManager& /*owner*/) {}
    virtual void OnEnter(ProcedureManager& /*owner*/) {}
    virtual void OnUpdate(ProcedureManager& /*owner*/, float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    }
    /// `isShutdown` is true when the machine itself is going away.
    virtual void OnLeave(ProcedureManager& /*owner*/, bool /*isShutdown*/) {}
    /// Once, when the machine shuts down.
    virtual void OnDestroy(ProcedureManager& /*owner*/) {}
};

}  // namespace framework
