#pragma once
// The trigger volume at the end of the road: when the survivor group reaches it the level is won and
// the evacuation into the helicopter begins. Children 1 and 2 are the two smoke effects it puts out.

#include "engine/core/component.h"
#include "game/entity/transform_ref.h"

namespace ZorSpace {

class EndComponent : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    std::string TypeName() const override { return "EndComponent"; }

protected:
    void Start() override;

private:
    TransformRef m_LeftEndSmoke;
    TransformRef m_RigghtEndSmoke;
};

}  // namespace ZorSpace
