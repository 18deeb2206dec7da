/*
 * Carries the outcome of showing or hiding an entity to event listeners. The entity manager
 * acquires an object from the reference pool, fills its fields and fires it. Clear returns the
 * fields to their defaults, so a reused object brings nothing over from its last event; a new
 * field must be reset there too.
 */
#pragma once
// Events of the entity manager, fired through the event pool with the show's user data.

#include <string>

#include "engine/core/ref.h"
#include "framework/entity_logic.h"
#include "framework/event_pool.h"
#include "framework/user_data.h"

namespace framework {

class ShowEntitySuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ShowEntitySuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        Entity.Reset();
        EntityId = 0;
        LogicTypeName.clear();
        Duration = 0.0f;
        UserData.reset();
    }

    /// The shown entity's logic (empty if its object has been destroyed since).
    engine::Ref<EntityLogic> Entity;
    int EntityId = 0;
    std::string LogicTypeName;
    // Measured up to the moment the entity is entered as shown, before its hooks run.
    float Duration = 0.0f;
    UserDataPtr UserData;
};

class ShowEntityFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ShowEntityFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        EntityId = 0;
        LogicTypeName.clear();
        EntityAssetName.clear();
        EntityGroupName.clear();
        ErrorMessage.clear();
        UserData.reset();
    }

    // When a show is refused for a repeated id, this is also the id of the entity still shown or
    // loading.
    int EntityId = 0;
    std::string LogicTypeName;
    std::string EntityAssetName;
    std::string EntityGroupName;
    std::string ErrorMessage;
    UserDataPtr UserData;
};

// Fired for entities that were shown; cancelling a load or shutting down fires none.
class HideEntityCompleteEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<HideEntityCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        EntityId = 0;
        EntityAssetName.clear();
        EntityGroupName.clear();
        UserData.reset();
    }

    int EntityId = 0;
    std::string EntityAssetName;
    std::string EntityGroupName;
    UserDataPtr UserData;
};

}  // namespace framework
