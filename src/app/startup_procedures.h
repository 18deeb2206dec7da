#pragma once
// The start-up procedures before the game's main one: launch (restore the language and the sound
// settings), splash (straight on: content is used in place), preload (configuration, the ten data
// tables, the dictionary and the forms' font, then the main procedure).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/procedure.h"

namespace framework {
class Localization;
}

namespace app {

/// A language restored from the settings may have no dictionary in this content (it was saved with
/// other content, or written by hand): then the default language is used, with one warning. The stored
/// setting is left as it is.
void KeepALanguageWithDictionary(framework::Localization& localization, std::string_view dictionary);

class ProcedureLaunch final : public framework::ProcedureBase {
public:
    std::string_view Name() const override { return "ProcedureLaunch"; }

protected:
    void OnEnter(framework::ProcedureManager& owner) override;
    void OnUpdate(framework::ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
};

class ProcedureSplash final : public framework::ProcedureBase {
public:
    std::string_view Name() const override { return "ProcedureSplash"; }

protected:
    void OnUpdate(framework::ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
};

class ProcedurePreload final : public framework::ProcedureBase {
public:
    std::string_view Name() const override { return "ProcedurePreload"; }
    /// Set when something the game needs could not be loaded; the run then stops.
    bool Failed() const { return failed_; }
    const std::string& Failure() const { return failure_; }

    static constexpr const char* kFontAsset = "LiberationSans SDF";

protected:
    void OnEnter(framework::ProcedureManager& owner) override;
    void OnUpdate(framework::ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;

private:
    void Load(std::string what, const std::function<bool()>& load);

    int pending_ = 0;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace app
