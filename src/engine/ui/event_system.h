#pragma once
// Turns the frame's mouse and touches (engine::Input) into pointer events on UI objects: the
// topmost raycast target under the pointer, bubbling up to the nearest object with a handler.
// Enter and exit follow the pointer, also while pressed; up goes to the object that got the down.

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_tree.h"

namespace engine {

class GameObject;
class World;

class EventSystem {
public:
    /// Sends this frame's pointer events. Call once per frame after the input sources ran.
    void Process(World& world);
    /// Forgets every pointer (no events are sent).
    void Reset();

private:
    static constexpr int kButtons = 3;
    struct Pointer {
        std::vector<Ref<GameObject>> hovered;  // the hit object and its ancestors, child first
        Ref<GameObject> press[kButtons];
        Vec2 pressPosition[kButtons]{};
        Vec2 position{0.0f};
    };

    void Hover(Pointer& p, int id, GameObject* hit);
    void Down(Pointer& p, int id, int button, GameObject* hit);
    void Up(Pointer& p, int id, int button, GameObject* hit);
    PointerEventData Data(const Pointer& p, int id, int button, GameObject* hit) const;

    std::vector<UiElement> elements_;
    Pointer mouse_;
    std::map<int, Pointer> touches_;
};

}  // namespace engine
