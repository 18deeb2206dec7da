/*
 * Computes how many screen pixels one canvas unit covers, tells whether a canvas tops its tree,
 * and keeps one list of the enabled canvases. Enabling adds a canvas to that list, and disabling
 * or destroying takes it out; a flag on each canvas keeps it from being listed twice.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

std::vector<Canvas*>& LiveList() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace

Canvas::~Canvas() {
    Unlist();
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScale > 0.0f ? constantScale : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // Blending logarithms makes halving and doubling cancel out. For a 1080 x 1920 reference on a
    // 540 x 3840 screen, the logs are -1 and 1, so a match of 0.5 gives 0 and a scale of 1;
    // averaging the ratios 0.5 and 2 would give 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::IsRoot() const {
    const Transform* parent = transform().parent();
    if (!parent)
        return true;
    for (const Transform* t = parent; t; t = t->parent()) {
        const Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled())
            return false;
    }
    return true;
}

const std::vector<Canvas*>& Canvas::Live() {
    return LiveList();
}

void Canvas::OnEnable() {
    if (!listed_) {
        LiveList().push_back(this);
        listed_ = true;
    }
}

void Canvas::OnDisable() {
    Unlist();
}

void Canvas::Unlist() {
    if (!listed_)
        return;
    auto& list = LiveList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

}  // namespace engine
