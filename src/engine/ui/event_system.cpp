/*
 * Turns the frame's mouse and touch state into enter, exit, down and up calls on UI objects.
 * Process gathers the raycast targets once, then takes the pointers in turn: it finds the hit
 * object, updates the hover, and only then sends presses and releases. Between frames a pointer
 * keeps its hovered chain and the object pressed by each button, as Refs that are resolved and
 * checked for null before use.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace engine {
namespace {

template <typename Fn>
void Send(GameObject* go, Fn fn) {
    if (!go || !go->activeInHierarchy())
        return;
    // A handler may add components; walk a copy.
    std::vector<Component*> components;
    for (const auto& c : go->components())
        components.push_back(c.get());
    for (Component* c : components) {
        // Tested at each component's turn, so one that an earlier handler has just disabled does
        // not get the event.
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c))
            fn(*h);
    }
}

bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
            return true;
    }
    return false;
}

/// The object that takes a press on `hit`: the nearest one upwards with a handler.
GameObject* HandlerOf(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler(t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

void EventSystem::Reset() {
    mouse_ = Pointer{};
    touches_.clear();
}

PointerEventData EventSystem::Data(const Pointer& p, int id, int button, GameObject* hit) const {
    PointerEventData e;
    e.pointerId = id;
    e.button = static_cast<PointerButton>(button);
    e.position = p.position;
    e.pressPosition = p.pressPosition[button];
    e.pointerEnter = hit;
    return e;
}

void EventSystem::Hover(Pointer& p, int id, GameObject* hit) {
    GameObject* old = p.hovered.empty() ? nullptr : p.hovered.front().Get();
    // An unchanged target sends nothing. A null `old` can mean an empty chain or one whose first
    // object is gone; the second test lets the latter through, so that the ancestors still alive
    // get their exits.
    if (old == hit && (hit || p.hovered.empty()))
        return;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    std::set<GameObject*> inNew;
    for (const auto& r : chain)
        inNew.insert(r.Get());
    std::set<GameObject*> inOld;
    for (const auto& r : p.hovered) {
        if (GameObject* go = r.Get())
            inOld.insert(go);
    }
    PointerEventData e = Data(p, id, 0, hit);
    std::vector<Ref<GameObject>> previous = std::move(p.hovered);
    // Stored before any event goes out, so the pointer already holds its new chain while handlers
    // run.
    p.hovered = chain;
    // Exit from the old target up to the first object the new chain shares; enter likewise.
    for (const auto& r : previous) {
        GameObject* go = r.Get();
        if (!go)
            continue;
        // Both chains run child first. Moving from A to B under the same panel exits A, stops at
        // the panel, then enters B; the panel and its ancestors hear nothing.
        if (inNew.count(go))
            break;
        Send(go, [&](PointerHandler& h) { h.OnPointerExit(e); });
    }
    for (const auto& r : chain) {
        GameObject* go = r.Get();
        if (!go || inOld.count(go))
            break;
        Send(go, [&](PointerHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::Down(Pointer& p, int id, int button, GameObject* hit) {
    GameObject* target = HandlerOf(hit);
    // Stored even when null: a press on empty space then has no receiver for its release either.
    p.press[button] = target;
    p.pressPosition[button] = p.position;
    PointerEventData e = Data(p, id, button, hit);
    Send(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Up(Pointer& p, int id, int button, GameObject* hit) {
    // The receiver is the object Down stored, wherever the pointer is now. `hit` only fills
    // pointerEnter, by which a handler can tell what the release was over.
    GameObject* target = p.press[button].Get();
    p.press[button].Reset();
    PointerEventData e = Data(p, id, button, hit);
    Send(target, [&](PointerHandler& h) { h.OnPointerUp(e); });
}

void EventSystem::Process(World& world) {
    // Only raycasts read the elements, and they pass over all but the targets.
    UiTree::CollectTargets(world, elements_);

    if (Input::mousePresent()) {
        mouse_.position = Input::mousePosition();
        GameObject* hit = UiTree::Raycast(elements_, mouse_.position);
        Hover(mouse_, -1, hit);
        for (int b = 0; b < kButtons; ++b) {
            // A quick click can set both flags in one frame, so down goes first: Up needs the
            // target that Down stores.
            if (Input::GetMouseButtonDown(b))
                Down(mouse_, -1, b, hit);
            if (Input::GetMouseButtonUp(b))
                Up(mouse_, -1, b, hit);
        }
    }

    std::set<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.insert(t.fingerId);
        // Must be read before the lookup below, which creates a missing entry and would make every
        // touch look known.
        bool known = touches_.count(t.fingerId) > 0;
        Pointer& p = touches_[t.fingerId];
        p.position = t.position;
        GameObject* hit = UiTree::Raycast(elements_, t.position);
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began || (ended && !known)) {
            // A touch that began and ended within one frame is still a press and a release.
            Hover(p, t.fingerId, hit);
            Down(p, t.fingerId, 0, hit);
        } else {
            Hover(p, t.fingerId, hit);
        }
        if (ended) {
            Up(p, t.fingerId, 0, hit);
            // A lifted finger hovers nothing: the chain gets its exits after the release and
            // before the record is erased.
            Hover(p, t.fingerId, nullptr);
            touches_.erase(t.fingerId);
        }
    }
    // Touches that vanished without ending (input reset): leave what they hovered.
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        Hover(it->second, it->first, nullptr);
        it = touches_.erase(it);
    }
}

}  // namespace engine
