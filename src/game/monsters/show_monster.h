#pragma once
// A trigger volume on the road where the next monster is born: when the survivor group passes it,
// the monster group shows the level's monster whose number is this object's name.

#include "engine/core/component.h"
#include "game/entity/transform_ref.h"

namespace ZorSpace {

class ShowMonster : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    std::string TypeName() const override { return "ShowMonster"; }

protected:
    void Start() override;

private:
    TransformRef CachedTransform;
};

}  // namespace ZorSpace
