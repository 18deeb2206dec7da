#pragma once
// Sits on the start scene's "CameraRender", the play camera's target: each frame it stands midway
// between the survivor group and the leading monster, facing from the monster toward the survivors.

#include "engine/core/component.h"
#include "game/entity/entity_data.h"

namespace ZorSpace {

class CameraRenderComponent : public engine::Component {
public:
    /// Places the anchor from the group's and the monster's world poses (no monster: on the group).
    static void PlaceAnchor(engine::Transform& anchor, const engine::Transform& group,
                            const engine::Transform* monster);

    TransformRef m_FirstTransform;
    TransformRef m_CachedTransform;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace ZorSpace
