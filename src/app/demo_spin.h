#pragma once
// A component of the demo scene: turns its object about the y axis.

#include "engine/core/component.h"

namespace app {

struct DemoSpin : engine::Component {
    float degreesPerSecond = 90.0f;
    void Update() override;
};

void RegisterAppComponents();

}  // namespace app
