#pragma once
// The parent node of the waiting survivors: keeps them hidden until play begins, then shows them.

#include <vector>

#include "engine/core/component.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

/// One waiting survivor along the road.
class NpcSurvivieComponent : public engine::Component {
public:
    void Init();
};

class NpcSurvivieControl : public engine::Component {
public:
    /// Shows or hides every waiting survivor; shown ones get their NpcSurvivieComponent initialised.
    void ShowChildActive(bool active);

protected:
    void Start() override;

private:
    std::vector<TransformRef> m_CahcedChildT;
};

}  // namespace ZorSpace
