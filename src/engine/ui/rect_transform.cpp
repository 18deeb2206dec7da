/*
 * Answers where a UI node sits and how large it is by asking UiTree::Place anew on each call, so
 * no result is cached here. When Place returns false, the node's world matrix stands in, with
 * sizeDelta as the whole size.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tree.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = transform().localPosition();
    return Vec2(p.x, p.y);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 local = transform().localPosition();
    // Keeps z, since the anchored position covers x and y only.
    transform().SetLocalPosition(Vec3(p, local.z));
}

void RectTransform::Awake() {
    // A position set before attachment is applied once, then dropped, so it can't overwrite later
    // moves.
    if (pending_) {
        SetAnchoredPosition(*pending_);
        pending_.reset();
    }
}

Vec2 RectTransform::size() const {
    UiPlacement p;
    if (UiTree::Place(transform(), p))
        return p.size;
    return sizeDelta;
}

Mat4 RectTransform::ScreenMatrix() const {
    UiPlacement p;
    if (UiTree::Place(transform(), p))
        return p.matrix;
    return transform().localToWorldMatrix();
}

Vec2 RectTransform::ScreenCenter() const {
    UiPlacement p;
    if (!UiTree::Place(transform(), p)) {
        p.matrix = transform().localToWorldMatrix();
        p.size = sizeDelta;
        p.pivot = pivot;
    }
    return ToScreen(p.matrix, p.rect().center());
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) {
    UiPlacement p;
    if (!UiTree::Place(rect.transform(), p)) {
        p.matrix = rect.transform().localToWorldMatrix();
        p.size = rect.sizeDelta;
        p.pivot = rect.pivot;
    }
    return ScreenToPlacementLocal(p, screenPoint, localPoint);
}

}  // namespace engine
