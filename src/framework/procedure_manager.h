#pragma once
// The procedure state machine: one current procedure at a time, changed by name or type.

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/procedure.h"

namespace framework {

class ProcedureManager {
public:
    ProcedureManager() = default;
    ~ProcedureManager();
    ProcedureManager(const ProcedureManager&) = delete;
    ProcedureManager& operator=(const ProcedureManager&) = delete;

    /// Adds a procedure before the machine starts; names must be unique (throws Error otherwise).
    void Add(std::unique_ptr<ProcedureBase> procedure);

    /// Runs every OnInit (in the order added), then enters the procedure. Throws Error when it is
    /// not registered or the machine has already started.
    void Start(std::string_view name);
    template <typename T>
    void Start() {
        Start(Find(typeid(T)).Name());
    }

    /// Leaves the current procedure and enters the named one, at once. Throws Error when it is not
    /// registered, the machine has not started, or a procedure is being left.
    void ChangeProcedure(std::string_view name);
    template <typename T>
    void ChangeProcedure() {
        ChangeProcedure(Find(typeid(T)).Name());
    }

    /// Calls the current procedure's OnUpdate.
    void Update(float elapseSeconds, float realElapseSeconds);

    /// The current procedure, or nullptr before Start and after Shutdown.
    ProcedureBase* Current() const { return current_; }
    /// Seconds spent in the current procedure (scaled).
    float CurrentTime() const { return currentTime_; }
    bool Has(std::string_view name) const;
    ProcedureBase* Get(std::string_view name) const;
    template <typename T>
    T* Get() const {
        for (auto& p : procedures_) {
            const ProcedureBase& procedure = *p;
            if (typeid(procedure) == typeid(T))
                return static_cast<T*>(p.get());
        }
        return nullptr;
    }

    /// Leaves the current procedure (isShutdown true), then runs every OnDestroy.
    void Shutdown();

private:
    ProcedureBase& Find(const std::type_info& type) const;
    ProcedureBase& FindByName(std::string_view name) const;
    void Enter(ProcedureBase& next);

    std::vector<std::unique_ptr<ProcedureBase>> procedures_;
    ProcedureBase* current_ = nullptr;
    float currentTime_ = 0.0f;
    bool started_ = false;
    bool shutDown_ = false;
    bool leaving_ = false;
};

}  // namespace framework
