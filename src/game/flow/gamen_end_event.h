/*
 * Carries one panel choice from whoever fires the event to its listeners. Clear puts the choice
 * back to None, so an event object that is used again does not keep the old one.
 */
#pragma once
// Which result panel the success form shows.

#include <nlohmann/json_fwd.hpp>

#include "game/flow/game_event_base.h"

namespace ZorSpace {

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

}  // namespace ZorSpace
