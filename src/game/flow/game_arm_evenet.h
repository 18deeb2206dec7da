#pragma once
// The gun holds fire (true) or has just opened fire (false); m_Target is its aiming-arm point.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/flow/game_event_base.h"

namespace ZorSpace {

class GameArmEvenet final : public GameEventBase<GameArmEvenet> {
public:
    GameArmEvenet() = default;
    GameArmEvenet(bool _fire, engine::Transform* t)
        : m_Fire(_fire), m_Target(t ? &t->gameObject() : nullptr) {}
    void Clear() override { m_Fire = false; }
    const char* TraceName() const override { return "GameArmEvenet"; }
    void TracePayload(nlohmann::json& fields) const override;
    engine::Transform* Target() const { return m_Target ? &m_Target->transform() : nullptr; }

    bool m_Fire = false;
    engine::Ref<engine::GameObject> m_Target;
};

}  // namespace ZorSpace
