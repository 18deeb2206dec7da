/*
 * Scales the node around the size read on enable, following a sine over game time, and restores
 * that size on disable.
 */
#include "game/ui/ui_pulse.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace ZorSpace {

void UIPulse::OnEnable() {
    m_BaseScale = transform().localScale();
    m_Time = 0.0f;
}

void UIPulse::Update() {
    if (Period <= 0.0f)
        return;
    m_Time = std::fmod(m_Time + engine::Time::deltaTime, Period);
    // With the defaults, 0.4 s is a quarter of the period, so k peaks at 1.04.
    float k = 1.0f + Amplitude * std::sin(m_Time / Period * 6.2831853f);
    transform().SetLocalScale(m_BaseScale * k);
}

void UIPulse::OnDisable() {
    transform().SetLocalScale(m_BaseScale);
}

}  // namespace ZorSpace
