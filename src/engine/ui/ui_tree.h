#pragma once
// The UI as one frame sees it: every canvas's graphics in draw order with their screen placement and
// alpha, hit testing against them, and the screen point of a named UI node.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class GameObject;
class Transform;
class UiDrawList;
class World;

struct UiElement {
    Graphic* graphic = nullptr;
    UiPlacement place;
    float alpha = 1.0f;
    bool raycastable = false;  // a raycast target outside any group that blocks nothing
};

class UiTree {
public:
    /// The enabled graphics of `world`'s canvases, bottom first: canvases by sorting order (then by
    /// their place in the scenes), each canvas's nodes depth first in child order.
    static void Collect(World& world, std::vector<UiElement>& out);
    /// Only the raycast targets among them (the elements Collect marks raycastable), in the same
    /// order: all Raycast looks at, without placing the nodes that hold none.
    static void CollectTargets(World& world, std::vector<UiElement>& out);
    /// Appends the elements' triangles to `out` in order.
    static void Build(const std::vector<UiElement>& elements, UiDrawList& out);
    /// The object of the topmost raycast target under a screen point, or null.
    static GameObject* Raycast(const std::vector<UiElement>& elements, Vec2 screenPoint);

    /// Where a node sits, computed up its ancestors to its root canvas; false when none holds it.
    static bool Place(const Transform& node, UiPlacement& out);
    /// The placement of a root canvas on the current screen.
    static UiPlacement CanvasPlacement(float scaleFactor);
    /// The placement of `child` inside a node placed at `parent`.
    static UiPlacement PlaceChild(const UiPlacement& parent, const Transform& child);

    /// The screen centre of the first active node of that name under a canvas (scenes in load order,
    /// each depth first), or nothing.
    static std::optional<Vec2> FindNodeScreenPoint(World& world, std::string_view name);

private:
    /// Every element, or with `path` (the sorted nodes above a graphic that takes pointers) the
    /// raycast targets alone.
    static void Gather(World& world, std::vector<UiElement>& out, const std::vector<const Transform*>* path);
};

/// The point of a placed node's plane under a screen point, in the node's units. False when edge-on.
bool ScreenToPlacementLocal(const UiPlacement& place, Vec2 screenPoint, Vec2& local);

}  // namespace engine
