/*
 * Shares ownership of the running tweens and advances the playing ones in Update, which moves a
 * tween's elapsed clock and calls Goto with the delay taken off. Ending a tween only sets its
 * killed flag; erasing waits for the end of Update, so the lists hold still while callbacks run.
 * The by-target calls go through ForTarget, and the free functions at the end reach the current
 * world's manager through OnCurrent, which returns 0 when there is none.
 */
#include "libs/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "libs/tween/tween_core.h"

namespace tween {

TweenManager* TweenManager::Current() {
    engine::World* w = engine::World::Current();
    return w ? w->Service<TweenManager>() : nullptr;
}

// A tween made by a callback waits in added_, so the loop in Update does not reach it in the same
// frame.
void TweenManager::Add(std::shared_ptr<detail::Core> core) {
    core->manager = this;
    (updating_ ? added_ : tweens_).push_back(std::move(core));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    updating_ = true;
    // By index: callbacks may add tweens (they wait in added_) or kill any, never erase.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<detail::Core> c = tweens_[i];
        if (c->killed || c->nested)
            continue;
        if (!c->TargetsAlive()) {
            c->killed = true;  // its object is gone: stop without touching it or calling back
            continue;
        }
        if (!c->playing || c->complete)
            continue;
        c->elapsed += c->unscaled ? unscaledDelta : scaledDelta;
        // With delay 0.5, elapsed 0.3 gives -0.2 and the tween stays before its start; elapsed 0.8
        // gives 0.3.
        c->Goto(c->elapsed - c->delay);
        // complete is read after Goto: a callback that rewound the tween has cleared it, and the
        // tween lives on.
        if (c->complete && c->autoKill)
            c->killed = true;
    }
    updating_ = false;
    // Nested tweens leave this list but stay alive through their sequence, whose items share
    // ownership of them.
    std::erase_if(tweens_, [](const auto& c) { return c->killed || c->nested; });
    for (auto& c : added_) {
        if (!c->killed && !c->nested)
            tweens_.push_back(std::move(c));
    }
    added_.clear();
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (auto* list : {&tweens_, &added_}) {
        // A copy: completing a tween runs its callbacks, which may make new tweens.
        std::vector<std::shared_ptr<detail::Core>> now = *list;
        for (auto& c : now) {
            if (c->killed || c->nested)
                continue;
            // An endless tween has an infinite span, so there is no end to jump to; it is only
            // marked.
            if (complete && c->loops >= 0)
                c->Goto(c->Span());
            c->killed = true;
            ++count;
        }
    }
    return count;
}

template <typename Fn>
int TweenManager::ForTarget(const void* target, Fn&& fn) {
    int count = 0;
    for (auto* list : {&tweens_, &added_}) {
        for (auto& c : *list) {
            // Tweens without a target hold a null targetId; the test on target keeps a null
            // argument from matching them all.
            if (!c->killed && !c->nested && target && c->targetId == target) {
                fn(*c);
                ++count;
            }
        }
    }
    return count;
}

// Update skips a paused tween before adding to elapsed, so it resumes where it stood.
int TweenManager::PauseTweensOf(const void* target) {
    return ForTarget(target, [](detail::Core& c) { c.playing = false; });
}

int TweenManager::PlayTweensOf(const void* target) {
    return ForTarget(target, [](detail::Core& c) { c.playing = true; });
}

int TweenManager::KillTweensOf(const void* target) {
    return ForTarget(target, [](detail::Core& c) { c.killed = true; });
}

int TweenManager::activeCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &added_}) {
        count += static_cast<int>(std::count_if(list->begin(), list->end(),
                                                [](const auto& c) { return !c->killed && !c->nested; }));
    }
    return count;
}

// Only a started shake counts: one still in its delay has not captured the values a new shake
// would take over.
std::shared_ptr<detail::Core> TweenManager::FindRunning(const void* target, int kind) const {
    for (auto* list : {&tweens_, &added_}) {
        for (auto& c : *list) {
            if (!c->killed && !c->nested && !c->complete && c->started() && c->kind == kind &&
                c->targetId == target)
                return c;
        }
    }
    return nullptr;
}

TweenManager& Install(engine::Engine& engine) {
    auto manager = std::make_shared<TweenManager>();
    engine.world().SetService<TweenManager>(manager.get());
    // The hook owns the manager, so it lives exactly as long as the engine.
    engine.AddHook(engine::Stage::Tweens,
                   [manager] { manager->Update(engine::Time::deltaTime, engine::Time::unscaledDeltaTime); });
    return *manager;
}

namespace {

template <typename Fn>
int OnCurrent(Fn&& fn) {
    TweenManager* m = TweenManager::Current();
    return m ? fn(*m) : 0;
}

// A game object stands for its transform: that is what its position, rotation and scale tweens animate.
const void* Id(const engine::Object& o) {
    // TargetTransform records the transform's address, so the object's own address would match
    // none of those tweens.
    if (auto* go = dynamic_cast<const engine::GameObject*>(&o))
        return &go->transform();
    return &o;
}

}  // namespace

int KillAll(bool complete) {
    return OnCurrent([&](TweenManager& m) { return m.KillAll(complete); });
}
int PauseTweensOf(const engine::Transform& t) {
    return OnCurrent([&](TweenManager& m) { return m.PauseTweensOf(&t); });
}
int PauseTweensOf(const engine::Object& o) {
    return OnCurrent([&](TweenManager& m) { return m.PauseTweensOf(Id(o)); });
}
int PlayTweensOf(const engine::Transform& t) {
    return OnCurrent([&](TweenManager& m) { return m.PlayTweensOf(&t); });
}
int PlayTweensOf(const engine::Object& o) {
    return OnCurrent([&](TweenManager& m) { return m.PlayTweensOf(Id(o)); });
}
int KillTweensOf(const engine::Transform& t) {
    return OnCurrent([&](TweenManager& m) { return m.KillTweensOf(&t); });
}
int KillTweensOf(const engine::Object& o) {
    return OnCurrent([&](TweenManager& m) { return m.KillTweensOf(Id(o)); });
}

}  // namespace tween
