/*
 * Passes a component's requests on to its owner's world, which holds the live list, the pending
 * starts, the hook lists and the routines. SetEnabled keeps live_ in step with that live list.
 * transform and world need an owner, while SetEnabled and the routine calls check for one.
 */
#include "engine/core/component.h"

#include "engine/core/component_record.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Component::Component() = default;
Component::Component(const Component&) : Component() {}
Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::Update() {
    SkipHook(FrameHook::Update);
}

void Component::LateUpdate() {
    SkipHook(FrameHook::LateUpdate);
}

void Component::FixedUpdate() {
    SkipHook(FrameHook::FixedUpdate);
}

void Component::SkipHook(FrameHook hook) {
    if (owner_)
        owner_->world().DropHook(this, hook);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    // Recorded even when the object is inactive, though no hook runs now.
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || destroying_)
        return;
    World& w = owner_->world();
    if (on && !live_) {
        // Set before the hook runs, so OnEnable already sees isActiveAndEnabled as true.
        live_ = true;
        w.AddLive(this);
        OnEnable();
        // A component that has started is not queued again when it is turned back on.
        if (!started_)
            w.AddPendingStart(this);
    } else if (!on && live_) {
        live_ = false;
        w.RemoveLive(this);
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        // Like the rest of the frame hooks, routines only run on active objects.
        Log::Warning("StartRoutine on '{}' ignored: the object is inactive", owner_ ? owner_->name() : "?");
        return {};
    }
    return owner_->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner_)
        owner_->world().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (owner_)
        owner_->world().routines().StopAll(this);
}

}  // namespace engine
