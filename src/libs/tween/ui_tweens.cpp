/*
 * Builds tweens of a single float on a UI component. Each public function supplies a small getter
 * and setter for its value, and FloatOf wraps them in a float tweener and passes it to
 * detail::Start.
 */
#include "libs/tween/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "libs/tween/tween_core.h"

namespace tween {
namespace {

template <typename C, typename Get, typename Set>
Tween FloatOf(C& component, Get get, Set set, float to, float duration) {
    auto tw = std::make_shared<detail::ValueTweener<float>>();
    // The closures below outlive this call, so they copy this reference and look the component up
    // through it; the setter writes nothing once that gives null.
    engine::Ref<C> ref(&component);
    tw->hasTarget = true;
    tw->target = engine::Ref<engine::Object>(&component);
    tw->targetId = &component;
    tw->get = [ref, get] { return get(*ref); };
    tw->set = [ref, set](const float& v) {
        if (C* c = ref.Get())
            set(*c, v);
    };
    // Unclamped: from 1 to 0, t = 0.25 gives 0.75, and t = 1.1 would give -0.1.
    tw->mix = [](const float& a, const float& b, float t) { return a + (b - a) * t; };
    tw->end = to;
    tw->duration = duration;
    return detail::Start(tw);
}

}  // namespace

Tween Fade(engine::CanvasGroup& group, float alpha, float duration) {
    return FloatOf(
        group, [](engine::CanvasGroup& g) { return g.alpha; },
        [](engine::CanvasGroup& g, float v) { g.alpha = v; }, alpha, duration);
}

// Writes only the colour's alpha, so red, green and blue can change meanwhile.
Tween Fade(engine::Graphic& graphic, float alpha, float duration) {
    return FloatOf(
        graphic, [](engine::Graphic& g) { return g.color.a; },
        [](engine::Graphic& g, float v) { g.color.a = v; }, alpha, duration);
}

Tween FillAmount(engine::Image& image, float amount, float duration) {
    return FloatOf(
        image, [](engine::Image& i) { return i.fillAmount(); },
        [](engine::Image& i, float v) { i.SetFillAmount(v); }, amount, duration);
}

}  // namespace tween
