#pragma once
// The leaves of one of Bullet's box trees whose boxes meet a box. Internal to the physics module.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>

namespace engine::detail {

/// Calls `visit(leaf)` for each leaf under `root` whose box meets `volume`, in the order
/// btDbvt::collideTV gives them (the second child's side first), but without collideTV's growing
/// stack and its call through a table for each leaf: the searches around every moved body and
/// trigger walk these trees at every step.
template <typename Visit>
void ForEachLeafMeeting(const btDbvtNode* root, const btDbvtVolume& volume, Visit&& visit) {
    if (!root)
        return;
    constexpr std::size_t kInline = 64;
    const btDbvtNode* stack[kInline];
    stack[0] = root;
    std::size_t size = 1;
    do {
        const btDbvtNode* n = stack[--size];
        if (!Intersect(n->volume, volume))
            continue;
        if (!n->isinternal()) {
            visit(n);
        } else if (size + 2 <= kInline) {
            stack[size++] = n->childs[0];
            stack[size++] = n->childs[1];
        } else {
            // A tree deeper than the stack: what the two pushed would give next, in the same order.
            ForEachLeafMeeting(n->childs[1], volume, visit);
            ForEachLeafMeeting(n->childs[0], volume, visit);
        }
    } while (size > 0);
}

}  // namespace engine::detail
