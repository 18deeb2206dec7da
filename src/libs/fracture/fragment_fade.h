#pragma once
// On a piece of a broken object: shrinks it away over the fade time, then removes it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fracture {

class FragmentFade : public engine::Component {
public:
    explicit FragmentFade(float fadeTime) : fadeTime_(fadeTime) {}

protected:
    void Start() override;
    void Update() override;

private:
    float fadeTime_;
    float elapsed_ = 0.0f;
    engine::Vec3 startScale_{1.0f};
};

}  // namespace fracture
