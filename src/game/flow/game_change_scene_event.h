/*
 * Carries the load progress of a level scene from the game mode to its listeners; they should go
 * by the loaded flag, since full progress can arrive before it is set.
 */
#pragma once
// Scene-load progress of the game mode's level scene.

#include <nlohmann/json_fwd.hpp>

#include "game/flow/game_event_base.h"

namespace ZorSpace {

class GameChangeSceneEvent final : public GameEventBase<GameChangeSceneEvent> {
public:
    GameChangeSceneEvent() = default;
    GameChangeSceneEvent(float _LoadProgress, bool _Loaded)
        : m_LoadProgress(_LoadProgress), m_Loaded(_Loaded) {}
    const char* TraceName() const override { return "GameChangeSceneEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    float m_LoadProgress = 0.0f;
    bool m_Loaded = false;
};

}  // namespace ZorSpace
