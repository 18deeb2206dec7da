#pragma once
// The game's own events. Each is fired with the event pool's queued fire and reaches its listeners
// at the pool's next update. Ids come from the class's type, distinct per class and fixed for the run.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "framework/event_pool.h"

namespace ZorSpace {

/// Base of the game's events: Id() is the class's EventId.
template <typename Self>
class GameEventBase : public framework::GameEventArgs {
public:
    static int EventId() { return framework::EventIdOf<Self>(); }
    int Id() const override { return EventId(); }
};

/// The gun holds fire (true) or has just opened fire (false); m_Target is its aiming-arm point.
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

/// The hit monster's hit points as a fraction of its full hit points.
class GameBossHpEvent final : public GameEventBase<GameBossHpEvent> {
public:
    GameBossHpEvent() = default;
    explicit GameBossHpEvent(float Progress) : HPProgress(Progress) {}
    const char* TraceName() const override { return "GameBossHpEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    float HPProgress = 1.0f;
};

/// Scene-load progress of the game mode's level scene.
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

/// The opening sequence has ended and the gun is shown: the in-game form shows its aiming hint.
class GameHandTipsEvent final : public GameEventBase<GameHandTipsEvent> {
public:
    const char* TraceName() const override { return "GameHandTipsEvent"; }
};

/// Which result panel the success form shows.
class GamenEndEvent final : public GameEventBase<GamenEndEvent> {
public:
    enum class OpenType { None = 0, Panel1 = 1, Panel2 = 2 };
    GamenEndEvent() = default;
    explicit GamenEndEvent(OpenType _type) : m_OpenType(_type) {}
    void Clear() override { m_OpenType = OpenType::None; }
    const char* TraceName() const override { return "GamenEndEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    OpenType m_OpenType = OpenType::None;
};

/// The gun's new fire speed, computed from the weapon grid.
class GunGameSpeedEvent final : public GameEventBase<GunGameSpeedEvent> {
public:
    GunGameSpeedEvent() = default;
    explicit GunGameSpeedEvent(int _speed) : Speed(_speed) {}
    void Clear() override { Speed = 0; }
    const char* TraceName() const override { return "GunGameSpeedEvent"; }
    void TracePayload(nlohmann::json& fields) const override;

    int Speed = 0;
};

/// A survivor has been rescued and jumps into the helicopter.
class NpcSurvivalEvent final : public GameEventBase<NpcSurvivalEvent> {
public:
    const char* TraceName() const override { return "NpcSurvivalEvent"; }
};

/// The level has been won (the decorative characters cheer).
class SuccessGameEvent final : public GameEventBase<SuccessGameEvent> {
public:
    const char* TraceName() const override { return "SuccessGameEvent"; }
};

/// The user progress store has saved.
class UserDataChangedEvent final : public GameEventBase<UserDataChangedEvent> {
public:
    const char* TraceName() const override { return "UserDataChangedEvent"; }
};

}  // namespace ZorSpace
