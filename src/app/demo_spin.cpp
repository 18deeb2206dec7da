/*
 * Turns an object at a steady speed, which its loaded fields can set.
 */
#include "app/demo_spin.h"

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace app {

void DemoSpin::Update() {
    engine::Transform& t = transform();
    // At 90 degrees a second, a 0.5 s frame adds 45 degrees; multiplying on the left turns about
    // the parent's axis.
    t.SetLocalRotation(
        engine::math::AngleAxis(degreesPerSecond * engine::Time::deltaTime, engine::math::kUp) *
        t.localRotation());
}

void RegisterAppComponents() {
    engine::ComponentRegistry::Instance().Register<DemoSpin>(
        "DemoSpin", [](DemoSpin& c, engine::FieldReader& f) {
            c.degreesPerSecond = f.Float("degreesPerSecond", c.degreesPerSecond);
        });
}

}  // namespace app
