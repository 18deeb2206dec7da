#pragma once
// A survivor waiting along the road: it idles until the survivor group runs into it, then a running
// survivor of the crowd takes its place.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace ZorSpace {

class NpcSurvivieComponent : public engine::Component {
public:
    /// Finds the model's animator and starts the waiting idle.
    void Init();

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> m_CachedAnimator;
};

}  // namespace ZorSpace
