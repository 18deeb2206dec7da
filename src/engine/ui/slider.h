#pragma once
// A value between a minimum and a maximum shown by stretching a fill rectangle (a descendant node)
// across the slider. It shows values; the player does not drag it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class RectTransform;

class Slider : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::string TypeName() const override { return "Slider"; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    /// Path of the fill node below the slider ("Fill Area/Fill"), or a descendant's name.
    std::string fillRect;

    float value() const { return value_; }
    /// Clamps to the range (and rounds for whole numbers), then stretches the fill.
    void SetValue(float v);
    /// The value as 0..1 of the range.
    float normalizedValue() const;

protected:
    void OnEnable() override;

private:
    void UpdateFill();
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    std::string resolved_;
};

}  // namespace engine
