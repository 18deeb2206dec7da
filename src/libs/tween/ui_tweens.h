#pragma once
// Tweens of UI values: a canvas group's alpha, a graphic's colour alpha (images and text labels) and
// an image's fill amount. They stop safely when the component is destroyed.

#include "libs/tween/tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace engine

namespace tween {

Tween Fade(engine::CanvasGroup& group, float alpha, float duration);
Tween Fade(engine::Graphic& graphic, float alpha, float duration);
Tween FillAmount(engine::Image& image, float amount, float duration);

}  // namespace tween
