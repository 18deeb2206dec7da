#include "libs/touch/touch_manager.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/world.h"

namespace touch {

TouchManager* TouchManager::Current() {
    engine::World* w = engine::World::Current();
    return w ? w->Service<TouchManager>() : nullptr;
}

engine::Vec2 TouchManager::ScreenDelta() const {
    engine::Vec2 sum(0.0f);
    int count = 0;
    for (const Finger& f : fingers_) {
        if (f.up)
            continue;
        sum += f.screenDelta();
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

Finger* TouchManager::Track(int index, bool isMouse) {
    for (Finger& f : fingers_) {
        if (f.index == index && f.isMouse == isMouse && !f.up)
            return &f;
    }
    return nullptr;
}

Finger& TouchManager::Add(int index, bool isMouse, engine::Vec2 position) {
    Finger f;
    f.index = index;
    f.isMouse = isMouse;
    f.screenPosition = f.lastScreenPosition = position;
    f.began = true;
    fingers_.push_back(f);
    return fingers_.back();
}

void TouchManager::Update() {
    using engine::Input;
    using engine::TouchPhase;

    std::erase_if(fingers_, [](const Finger& f) { return f.up; });
    for (Finger& f : fingers_) {
        f.lastScreenPosition = f.screenPosition;
        f.began = false;
    }

    // The mouse: one finger while the primary button is held; a press and release within one frame
    // still makes a finger that goes down and up.
    Finger* mouse = Track(kMouseFingerIndex, true);
    bool held = Input::GetMouseButton(0);
    if (!mouse && (held || Input::GetMouseButtonDown(0)))
        mouse = &Add(kMouseFingerIndex, true, Input::mousePosition());
    if (mouse) {
        mouse->screenPosition = Input::mousePosition();
        mouse->up = !held;
    }

    // Touches; one that began and ended between two frames still goes down and up.
    std::vector<int> seen;
    for (const engine::Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Finger* f = Track(t.fingerId, false);
        if (!f)
            f = &Add(t.fingerId, false, t.position);
        f->screenPosition = t.position;
        f->up = ended;
    }
    // A touch that vanished without ending (the input was reset) is lifted where it was.
    for (Finger& f : fingers_) {
        if (!f.isMouse && std::find(seen.begin(), seen.end(), f.index) == seen.end())
            f.up = true;
    }

    // The handlers see a copy, so they may read fingers() or change subscriptions freely.
    std::vector<Finger> now = fingers_;
    for (const Finger& f : now) {
        if (f.began)
            fingerDown.Raise(f);
    }
    for (const Finger& f : now) {
        if (!f.up)
            fingerUpdate.Raise(f);
    }
    for (const Finger& f : now) {
        if (f.up)
            fingerUp.Raise(f);
    }
}

TouchManager& Install(engine::Engine& engine) {
    auto manager = std::make_shared<TouchManager>();
    engine.world().SetService<TouchManager>(manager.get());
    // The hook owns the manager, so it lives exactly as long as the engine.
    engine.AddHook(engine::Stage::Input, [manager] { manager->Update(); });
    return *manager;
}

}  // namespace touch
