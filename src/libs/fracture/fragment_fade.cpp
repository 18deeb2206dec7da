#include "libs/fracture/fragment_fade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace fracture {

void FragmentFade::Start() {
    startScale_ = transform().localScale();
}

void FragmentFade::Update() {
    elapsed_ += engine::Time::deltaTime;
    if (elapsed_ >= fadeTime_) {
        world().Destroy(gameObject());
        return;
    }
    // Slow at first, so a piece is seen falling before it shrinks; never quite zero, which would
    // leave its collider without a shape.
    float f = elapsed_ / fadeTime_;
    float k = std::max(0.02f, 1.0f - f * f);
    transform().SetLocalScale(startScale_ * k);
}

}  // namespace fracture
