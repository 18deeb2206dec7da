/*
 * Holds a number within a range and shows it by moving the anchors of a fill node. Enabling the
 * slider sets its value again, which finds the node and stretches it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetValue(float v) {
    // std::clamp needs ordered bounds, so a reversed range, such as 10 down to 0, is sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    value_ = v;
    // Before attachment there is no transform to search; OnEnable catches up.
    if (gameObject())
        UpdateFill();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnEnable() {
    SetValue(value_);
}

void Slider::UpdateFill() {
    if (fillRect.empty())
        return;
    if (!fill_ || resolved_ != fillRect) {
        Transform* t = transform().Find(fillRect);
        if (!t && fillRect.find('/') == std::string::npos)
            t = transform().FindDeep(fillRect);
        RectTransform* rt = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
        if (!rt) {
            if (resolved_ != fillRect)
                Log::Warning("slider '{}': no fill node '{}' with a RectTransform", gameObject()->name(),
                             fillRect);
            // Remembering the failed name stops the warning repeating while fillRect is unchanged.
            resolved_ = fillRect;
            return;
        }
        fill_ = rt;
        resolved_ = fillRect;
    }
    float n = normalizedValue();
    RectTransform& f = *fill_;
    // Moves one axis only. At n = 0.75, LeftToRight spans 0 to 0.75 and RightToLeft 0.25 to 1.
    switch (direction) {
        case Direction::LeftToRight:
            f.anchorMin.x = 0.0f;
            f.anchorMax.x = n;
            break;
        case Direction::RightToLeft:
            f.anchorMin.x = 1.0f - n;
            f.anchorMax.x = 1.0f;
            break;
        case Direction::BottomToTop:
            f.anchorMin.y = 0.0f;
            f.anchorMax.y = n;
            break;
        case Direction::TopToBottom:
            f.anchorMin.y = 1.0f - n;
            f.anchorMax.y = 1.0f;
            break;
    }
}

}  // namespace engine
