/*
 * Runs one procedure at a time: Add fills the list, Start initialises them all and enters the
 * first, Update drives the current one, and Shutdown leaves it and runs the destroy hooks. A hook
 * may ask for a change, which happens at once, nested inside that hook's call. While a procedure
 * is being left, or once shutdown has begun, such a request throws instead.
 */
#include "framework/procedure_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "framework/error.h"
#include "framework/log.h"

namespace framework {

ProcedureManager::~ProcedureManager() {
    Shutdown();
}

void ProcedureManager::Add(std::unique_ptr<ProcedureBase> procedure) {
    if (!procedure)
        throw Error("Procedure is invalid.");
    if (started_)
        throw Error::Format("Procedure '{0}' is added after the machine started.", procedure->Name());
    if (Has(procedure->Name()))
        throw Error::Format("Procedure '{0}' is already registered.", procedure->Name());
    procedures_.push_back(std::move(procedure));
}

bool ProcedureManager::Has(std::string_view name) const {
    return Get(name) != nullptr;
}

ProcedureBase* ProcedureManager::Get(std::string_view name) const {
    for (auto& p : procedures_) {
        if (p->Name() == name)
            return p.get();
    }
    return nullptr;
}

ProcedureBase& ProcedureManager::Find(const std::type_info& type) const {
    for (auto& p : procedures_) {
        const ProcedureBase& procedure = *p;
        // Compares the exact dynamic type, so asking for a base class does not find a procedure
        // derived from it.
        if (typeid(procedure) == type)
            return *p;
    }
    throw Error::Format("Procedure of type '{0}' is not registered.", type.name());
}

ProcedureBase& ProcedureManager::FindByName(std::string_view name) const {
    ProcedureBase* p = Get(name);
    if (!p)
        throw Error::Format("Procedure '{0}' is not registered.", name);
    return *p;
}

void ProcedureManager::Start(std::string_view name) {
    if (started_)
        throw Error("The procedure machine has already started.");
    ProcedureBase& first = FindByName(name);
    // Set after the lookup, so an unknown name leaves the machine unstarted, and before the OnInit
    // loop, so that an Add from a hook throws instead of growing the vector being walked.
    started_ = true;
    for (auto& p : procedures_)
        p->OnInit(*this);
    Enter(first);
}

void ProcedureManager::ChangeProcedure(std::string_view name) {
    if (!started_ || shutDown_)
        throw Error::Format("Can not change to procedure '{0}' while the machine is not running.", name);
    if (leaving_)
        throw Error::Format("Can not change to procedure '{0}' while leaving a procedure.", name);
    // Looked up before anything is left, so an unknown name throws with the current procedure
    // still in place.
    ProcedureBase& next = FindByName(name);
    if (current_) {
        leaving_ = true;
        try {
            current_->OnLeave(*this, false);
        } catch (...) {
            // Without this reset, one throwing OnLeave would make every later change fail. The old
            // procedure stays current.
            leaving_ = false;
            throw;
        }
        leaving_ = false;
    }
    Enter(next);
}

void ProcedureManager::Enter(ProcedureBase& next) {
    // The state is complete before OnEnter runs last, so OnEnter may itself change to another
    // procedure.
    current_ = &next;
    currentTime_ = 0.0f;
    Log::Debug("Enter procedure '{0}'.", next.Name());
    nlohmann::json fields;
    fields["name"] = next.Name();
    engine::Trace::Write("procedure", fields);
    next.OnEnter(*this);
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (!current_)
        return;
    currentTime_ += elapseSeconds;
    current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void ProcedureManager::Shutdown() {
    if (!started_ || shutDown_)
        return;
    // Set before the hooks so that a change requested from them throws, and so that the
    // destructor's call after an explicit Shutdown does nothing.
    shutDown_ = true;
    if (current_) {
        leaving_ = true;
        current_->OnLeave(*this, true);
        leaving_ = false;
    }
    current_ = nullptr;
    for (auto& p : procedures_)
        p->OnDestroy(*this);
}

}  // namespace framework
