/*
 * Multiplies group alphas from a node up to the root, so 0.5 inside 0.5 gives 0.25.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

float EffectiveAlpha(const GameObject& node) {
    float alpha = 1.0f;
    for (const Transform* t = &node.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled())
            continue;
        alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        // Tested after this group's own alpha is applied, so only groups further up are left out;
        // a disabled group cuts nothing off.
        if (g->ignoreParentGroups)
            break;
    }
    return alpha;
}

}  // namespace engine
