#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_geometry.h"

namespace engine {
namespace {

// A canvas drawn as a layer of its own, with its key in the shared key buffer: sorting order, scene
// index, then sibling indices from the root down. Keys compare as sequences (a prefix first).
struct Layer {
    Canvas* canvas;
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    // A walk for the targets alone: where the layer's elements lie in the unordered walk.
    std::size_t first = 0;
    std::size_t last = 0;
};

void AppendHierarchyKey(World& world, Canvas& c, std::vector<int>& keys) {
    const std::size_t start = keys.size();
    for (const Transform* t = &c.transform(); t; t = t->parent())
        keys.push_back(t->GetSiblingIndex());
    int scene = 0;
    const auto& scenes = world.scenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].get() == c.gameObject()->scene())
            scene = static_cast<int>(i);
    }
    keys.push_back(scene);
    keys.push_back(c.sortingOrder);
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
}

// Puts the layers in draw order, bottom first: by their keys, those with equal keys as they came.
void OrderLayers(World& world, std::vector<Layer>& layers, std::vector<int>& keys) {
    keys.clear();
    for (Layer& layer : layers) {
        layer.begin = static_cast<std::uint32_t>(keys.size());
        AppendHierarchyKey(world, *layer.canvas, keys);
        layer.size = static_cast<std::uint32_t>(keys.size()) - layer.begin;
    }
    // A stable insertion sort: the same order a stable sort gives, without its buffer.
    const auto before = [&keys](const Layer& a, const Layer& b) {
        const int* k = keys.data();
        return std::lexicographical_compare(k + a.begin, k + a.begin + a.size, k + b.begin,
                                            k + b.begin + b.size);
    };
    for (size_t i = 1; i < layers.size(); ++i) {
        Layer moving = layers[i];
        size_t j = i;
        for (; j > 0 && before(moving, layers[j - 1]); --j)
            layers[j] = layers[j - 1];
        layers[j] = moving;
    }
}

// A node's placement, worked out from its parent's when first asked for: a walk for the raycast
// targets alone places only the nodes on the way to one.
struct LazyPlace {
    const LazyPlace* parent = nullptr;  // null when `place` is given
    const Transform* node = nullptr;
    mutable bool known = false;
    mutable UiPlacement place;

    const UiPlacement& Get() const {
        if (!known) {
            place = UiTree::PlaceChild(parent->Get(), *node);
            known = true;
        }
        return place;
    }
};

// The nodes on the way down to a graphic that takes pointers, sorted: a walk for the targets alone
// passes over every other subtree, since none holds one.
bool OnPath(const std::vector<const Transform*>& path, const Transform& t) {
    return std::binary_search(path.begin(), path.end(), &t);
}

struct Walker {
    std::vector<UiElement>& out;
    std::vector<Graphic*>& graphics;
    bool targetsOnly;
    const std::vector<const Transform*>* path;  // set when targetsOnly

    void Walk(const Transform& t, const LazyPlace& place, float alpha, bool blocks, bool start) {
        const GameObject& go = t.gameObject();
        if (!go.activeSelf())
            return;
        if (!start) {
            const Canvas* nested = go.GetComponent<Canvas>();
            if (nested && nested->isActiveAndEnabled() && nested->overrideSorting)
                return;  // drawn as a layer of its own
        }
        if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
            float a = std::clamp(g->alpha, 0.0f, 1.0f);
            alpha = g->ignoreParentGroups ? a : alpha * a;
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        }
        graphics.clear();
        go.GetComponents(graphics);
        for (Graphic* gr : graphics) {
            const bool target = blocks && gr->raycastTarget;
            if ((target || !targetsOnly) && gr->isActiveAndEnabled())
                out.push_back(UiElement{gr, place.Get(), alpha, target});
        }
        for (const Transform* child : t.children()) {
            if (targetsOnly && !OnPath(*path, *child))
                continue;
            const LazyPlace childPlace{&place, child};
            if (!targetsOnly)
                childPlace.Get();
            Walk(*child, childPlace, alpha, blocks, false);
        }
    }
};

}  // namespace

UiPlacement UiTree::CanvasPlacement(float scaleFactor) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (scaleFactor <= 0.0f)
        scaleFactor = 1.0f;
    // Every canvas asks for it every frame, and the screen and its scale seldom change: the last
    // placement is kept for the same three numbers (compared bit for bit).
    struct Last {
        std::uint32_t w = 0, h = 0, scale = 0;
        bool set = false;
        UiPlacement placement;
    };
    thread_local Last last;
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    if (last.set && last.w == bits(w) && last.h == bits(h) && last.scale == bits(scaleFactor))
        return last.placement;
    UiPlacement p;
    p.matrix = glm::translate(Mat4(1.0f), Vec3(w * 0.5f, h * 0.5f, 0.0f)) *
               glm::scale(Mat4(1.0f), Vec3(scaleFactor, scaleFactor, 1.0f));
    p.size = Vec2(w, h) / scaleFactor;
    p.pivot = Vec2(0.5f);
    last = Last{bits(w), bits(h), bits(scaleFactor), true, p};
    return p;
}

UiPlacement UiTree::PlaceChild(const UiPlacement& parent, const Transform& child) {
    UiPlacement p;
    Vec2 offset(0.0f);
    if (const RectTransform* rt = child.gameObject().GetComponent<RectTransform>()) {
        Vec2 span = rt->anchorMax - rt->anchorMin;
        p.size = rt->sizeDelta + parent.size * span;
        p.pivot = rt->pivot;
        offset = parent.size * (rt->anchorMin + span * rt->pivot - parent.pivot);
    } else {
        p.size = parent.size;
        p.pivot = parent.pivot;
    }
    Mat4 local =
        math::Compose(child.localPosition() + Vec3(offset, 0.0f), child.localRotation(), child.localScale());
    p.matrix = parent.matrix * local;
    return p;
}

bool UiTree::Place(const Transform& node, UiPlacement& out) {
    const Canvas* c = node.gameObject().GetComponent<Canvas>();
    if (c && c->isActiveAndEnabled() && c->IsRoot()) {
        out = CanvasPlacement(c->ScaleFactor(Screen::width(), Screen::height()));
        return true;
    }
    const Transform* parent = node.parent();
    if (!parent)
        return false;
    UiPlacement p;
    if (!Place(*parent, p))
        return false;
    out = PlaceChild(p, node);
    return true;
}

namespace {

// Walks one canvas drawn as a layer of its own, placed and faded as its ancestors have it.
void WalkLayer(Walker& walker, const Layer& layer) {
    const Transform& t = layer.canvas->transform();
    LazyPlace place;
    if (!UiTree::Place(t, place.place))
        return;
    place.known = true;
    float alpha = 1.0f;
    bool blocks = true;
    if (const Transform* parent = t.parent()) {
        // A nested canvas drawn on its own still fades and blocks with the groups above it.
        alpha = EffectiveAlpha(parent->gameObject());
        for (const Transform* a = parent; a; a = a->parent()) {
            const CanvasGroup* g = a->gameObject().GetComponent<CanvasGroup>();
            if (g && g->enabled()) {
                blocks = blocks && g->blocksRaycasts;
                if (g->ignoreParentGroups)
                    break;
            }
        }
    }
    walker.Walk(t, place, alpha, blocks, true);
}

}  // namespace

void UiTree::Collect(World& world, std::vector<UiElement>& out) {
    Gather(world, out, nullptr);
}

void UiTree::CollectTargets(World& world, std::vector<UiElement>& out) {
    // Only the enabled graphics that take pointers can be targets, and most frames have none: the
    // enabled graphics are listed as they come and go, and their flags are read as they are now. The
    // walk goes down only the nodes above one of them.
    thread_local std::vector<const Transform*> path;
    path.clear();
    for (const Graphic* g : Graphic::Live()) {
        if (!g->raycastTarget || &g->world() != &world)
            continue;
        for (const Transform* t = &g->transform(); t; t = t->parent())
            path.push_back(t);
    }
    if (path.empty()) {
        out.clear();
        return;
    }
    std::sort(path.begin(), path.end());
    path.erase(std::unique(path.begin(), path.end()), path.end());
    Gather(world, out, &path);
}

void UiTree::Gather(World& world, std::vector<UiElement>& out, const std::vector<const Transform*>* path) {
    const bool targetsOnly = path != nullptr;
    out.clear();
    // Kept between calls: the UI is collected every frame, and its canvases are few.
    thread_local std::vector<Layer> layers;
    thread_local std::vector<int> keys;
    layers.clear();
    for (Canvas* c : Canvas::Live()) {
        if (&c->world() != &world || !c->isActiveAndEnabled())
            continue;
        if (path && !OnPath(*path, c->transform()))
            continue;  // holds no target
        if (!c->IsRoot() && !c->overrideSorting)
            continue;
        layers.push_back(Layer{c});
    }
    thread_local std::vector<Graphic*> graphics;
    Walker walker{out, graphics, targetsOnly, path};
    if (!targetsOnly) {
        OrderLayers(world, layers, keys);
        for (const Layer& layer : layers)
            WalkLayer(walker, layer);
        return;
    }
    // Most frames find targets under one canvas at most, and then the layers' order changes
    // nothing: they are walked as they come, and only those holding targets are put in order.
    thread_local std::vector<Layer> holding;
    holding.clear();
    for (Layer& layer : layers) {
        layer.first = out.size();
        WalkLayer(walker, layer);
        layer.last = out.size();
        if (layer.last > layer.first)
            holding.push_back(layer);
    }
    if (holding.size() < 2)
        return;
    OrderLayers(world, holding, keys);
    thread_local std::vector<UiElement> walked;
    walked.assign(out.begin(), out.end());
    out.clear();
    for (const Layer& layer : holding) {
        out.insert(out.end(), walked.begin() + static_cast<std::ptrdiff_t>(layer.first),
                   walked.begin() + static_cast<std::ptrdiff_t>(layer.last));
    }
}

void UiTree::Build(const std::vector<UiElement>& elements, UiDrawList& out) {
    for (const UiElement& e : elements)
        e.graphic->Build(out, e.place, e.alpha);
}

bool ScreenToPlacementLocal(const UiPlacement& place, Vec2 screenPoint, Vec2& local) {
    // The screen ray runs along +z; meet it with the node's plane (its local z = 0).
    Mat4 inv = glm::inverse(place.matrix);
    Vec4 origin = inv * Vec4(screenPoint, 0.0f, 1.0f);
    Vec4 dir = inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
    if (std::abs(dir.z) < 1e-6f)
        return false;
    float t = -origin.z / dir.z;
    local = Vec2(origin.x + dir.x * t, origin.y + dir.y * t);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

GameObject* UiTree::Raycast(const std::vector<UiElement>& elements, Vec2 screenPoint) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->raycastable)
            continue;
        Vec2 local;
        if (ScreenToPlacementLocal(it->place, screenPoint, local) && it->place.rect().Contains(local))
            return it->graphic->gameObject();
    }
    return nullptr;
}

namespace {

const Transform* FindNamed(const Transform& t, std::string_view name) {
    if (!t.gameObject().activeSelf())
        return nullptr;
    if (t.gameObject().name() == name) {
        UiPlacement p;
        if (UiTree::Place(t, p))
            return &t;
    }
    for (const Transform* c : t.children()) {
        if (const Transform* found = FindNamed(*c, name))
            return found;
    }
    return nullptr;
}

}  // namespace

std::optional<Vec2> UiTree::FindNodeScreenPoint(World& world, std::string_view name) {
    for (const auto& scene : world.scenes()) {
        for (const Transform* root : scene->RootTransforms()) {
            const Transform* t = FindNamed(*root, name);
            if (!t)
                continue;
            UiPlacement p;
            Place(*t, p);
            return ToScreen(p.matrix, p.rect().center());
        }
    }
    return std::nullopt;
}

}  // namespace engine
