#pragma once
// A visual effect's record: how long it stays and what it follows.

#include "game/entity/entity_data.h"

namespace ZorSpace {

class EffectData final : public EntityData {
public:
    using EntityData::EntityData;
    /// Seconds the effect stays before it hides itself; 0 or less: it stays.
    float KeepTime() const { return m_KeepTime; }
    void SetKeepTime(float t) { m_KeepTime = t; }
    /// A transform whose position the effect copies every frame (may be empty).
    engine::Transform* FollowTarget() const { return m_FollowTrans.Get(); }
    void SetFollowTarget(engine::Transform* t) { m_FollowTrans = TransformRef(t); }

private:
    float m_KeepTime = 3.0f;
    TransformRef m_FollowTrans;
};

}  // namespace ZorSpace
