#pragma once
// Transparency for a UI subtree: the alphas of nested groups multiply down the tree.

#include <string>

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.0f;
    /// When false, nothing in the subtree is hit by pointers.
    bool blocksRaycasts = true;
    /// When set, the groups above do not dim this subtree.
    bool ignoreParentGroups = false;
};

/// The alpha a node is drawn with: the product of the enabled groups on it and its ancestors.
float EffectiveAlpha(const GameObject& node);

}  // namespace engine
