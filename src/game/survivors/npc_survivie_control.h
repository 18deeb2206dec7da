#pragma once
// The parent node of the waiting survivors: keeps them hidden until play begins, then shows them.

#include <vector>

#include "engine/core/component.h"
#include "game/entity/transform_ref.h"

namespace ZorSpace {

class NpcSurvivieControl : public engine::Component {
public:
    /// Shows or hides every waiting survivor; shown ones get their NpcSurvivieComponent initialised.
    void ShowChildActive(bool active);

protected:
    void Start() override;

private:
    std::vector<TransformRef> m_CahcedChildT;
    TransformRef m_CachedTransform;
};

}  // namespace ZorSpace
