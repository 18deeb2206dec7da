/*
 * Carries the outcome of opening or closing a form to event pool handlers. Each type draws its id
 * from EventIdOf, so the static EventId serves for subscribing without an event in hand and Id
 * returns the same number when the pool looks up handlers. Clear puts every field back to its
 * default before the object is reused, so a new field needs a line there too.
 */
#pragma once
// Events of the form manager, fired through the event pool with the open's user data.

#include <string>

#include "engine/core/ref.h"
#include "framework/event_pool.h"
#include "framework/form_logic.h"
#include "framework/user_data.h"

namespace framework {

class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<OpenUIFormSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        // Dropped so that a recycled event no longer refers to the form; a handler that needs it
        // later must copy it during the call.
        Form.Reset();
        SerialId = 0;
        Duration = 0.0f;
        UserData.reset();
    }

    engine::Ref<FormLogic> Form;
    int SerialId = 0;
    float Duration = 0.0f;
    UserDataPtr UserData;
};

class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<OpenUIFormFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        SerialId = 0;
        UIFormAssetName.clear();
        UIGroupName.clear();
        PauseCoveredUIForm = false;
        ErrorMessage.clear();
        UserData.reset();
    }

    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    bool PauseCoveredUIForm = false;
    std::string ErrorMessage;
    UserDataPtr UserData;
};

class CloseUIFormCompleteEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<CloseUIFormCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        SerialId = 0;
        UIFormAssetName.clear();
        UIGroupName.clear();
        UserData.reset();
    }

    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    UserDataPtr UserData;
};

}  // namespace framework
